// The libraries that the host loads on their first use: a start on SQLite maps neither
// PostgreSQL's nor Firebird's client, nor the spreadsheet writer, nor the toolkit's printing (with
// the host's module of printing), and a connection to each engine
// opened afterwards by the same host loads its client and reads through it. One test in a program
// of its own: what a process maps stays mapped.
#include <QFile>
#include <fstream>
#include <string>
#include <vector>

#include "EngineDatabase.h"
#include "HostFixture.h"
#include "ger/Session.h"
#include "lib/DataModule.h"
#include "rtl/AnsiString.h"
#include "sample/SampleDatabase.h"

namespace {
const char* const kOnUse[] = {"libpq.so", "libfbclient.so", "libxlsxwriter.so",
                              "libQt6PrintSupport.so", "libhost_qr_print.so"};

// Those of the libraries loaded on use that the process maps now.
std::vector<std::string> MappedOnUseLibraries() {
  std::vector<std::string> mapped;
  std::ifstream maps("/proc/self/maps");
  std::string line;
  while (std::getline(maps, line)) {
    for (const char* library : kOnUse) {
      if (line.find(std::string("/") + library) != std::string::npos &&
          (mapped.empty() || mapped.back() != library)) {
        mapped.push_back(library);
      }
    }
  }
  return mapped;
}

bool Maps(const char* library) {
  for (const std::string& mapped : MappedOnUseLibraries()) {
    if (mapped == library) return true;
  }
  return false;
}

class LibrariesOnUse : public HostFixture {};

TEST_F(LibrariesOnUse, AStartOnSqliteMapsNoneAndAConnectionToEachEngineLoadsItsClientAndReads) {
  StartHost();
  EXPECT_EQ(MappedOnUseLibraries(), std::vector<std::string>{});
  const std::string sqliteBranch = CurrentBranchName().ToUtf8();
  ASSERT_FALSE(sqliteBranch.empty());

  // Embedded Firebird runs here always; PostgreSQL when the test script started its cluster.
  const struct {
    TTestEngine engine;
    const char* client;
  } engines[] = {{TTestEngine::Firebird, "libfbclient.so"}, {TTestEngine::PostgreSQL, "libpq.so"}};
  for (const auto& each : engines) {
    SCOPED_TRACE(TestEngineName(each.engine));
    if (!EngineAvailable(each.engine)) {
      GTEST_SKIP() << "no " << TestEngineName(each.engine) << " here: the test script starts it";
    }
    const std::string url = MakeEngineDatabase(each.engine, "libraries_on_use", [](auto& db) {
      sample::MakeSample(db, sample::SampleSize::Tiny, 7);
    });
    ASSERT_NO_THROW(dtmDBGeral->Connect(TDbLocation::Parse(url), ""));
    EXPECT_TRUE(Maps(each.client));
    // The same sample on the engine: the branch the host reads there is the one SQLite gave.
    EXPECT_EQ(CurrentBranchName().ToUtf8(), sqliteBranch);
  }
}
}  // namespace
