#pragma once
// Tests on each engine over the fixture rows: the shared data module connected to the test's
// engine, and queries of the test's own on it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "FixtureDatabase.h"
#include "app/Options.h"
#include "lib/DataModule.h"
#include "qsl/ADOIBQuery.h"

class EngineQueries : public ::testing::TestWithParam<TTestEngine> {
 protected:
  void SetUp() override {
    if (!EngineAvailable(GetParam())) GTEST_SKIP() << "the test script starts this engine";
    Connect();
  }
  // A data module of its own, connected afresh.
  void Connect() {
    data_.reset();
    data_ = std::make_unique<TdtmDBGeral>(nullptr);
    const std::string url = FixtureUrl(GetParam());
    data_->Connect(TDbLocation::Parse(url), ReadPassword(THostOptions{}));
  }
  TCustomConnection& Connection() { return *data_->ActiveConnection(); }
  // A query of its own name, qryTest1, qryTest2...
  TADOIBQuery& Query(const std::vector<AnsiString>& sql) {
    auto* query = new TADOIBQuery(&root_);
    query->SetName("qryTest" + AnsiString(std::to_string(++queries_)));
    query->SetADOConnection(data_->adcGeral);
    query->SetDataBase(data_->dtbGeral);
    query->SetSQL(sql);
    return *query;
  }

  std::unique_ptr<TdtmDBGeral> data_;
  TComponent root_{nullptr};
  int queries_ = 0;
};
