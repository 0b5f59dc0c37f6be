#pragma once
// The real host for a test: a tiny sample database, the shipped report definitions, the main
// window with the package loader pointing at the built package.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <memory>
#include <sstream>
#include <string>

#include "app/Host.h"

// Lets the application work until it is idle, dialogs included.
void Settle();

class HostFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Starts the host; tests that change the options call it themselves.
  void StartHost();

  TMainWindow& Window() { return host_->Window(); }
  TPackageLoader& Loader() { return Window().Loader(); }
  // Plays script steps against the running host; on failure the runner's report is the message.
  ::testing::AssertionResult Play(const std::string& script);
  // The package's exported variable.
  template <class T>
  T& PackageVariable(const char* name) {
    return *static_cast<T*>(Loader().Symbol(kPackage, name));
  }
  // A component of the screen by name; fails the test when the screen is not open.
  TComponent* ScreenComponent(const char* name);
  TForm* ScreenForm();

  static constexpr const char* kPackage = "Pkg_Svc47100";
  THostOptions options_;
  QTemporaryDir dir_;
  std::unique_ptr<THost> host_;
};
