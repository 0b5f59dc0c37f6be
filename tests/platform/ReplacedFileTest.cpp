// Files replaced through a temporary file beside them: a write takes the permissions asked for
// and removes the leftovers of a killed run of the same file, and only those: never the
// temporary file of a writer that is still at work, never a person's own file of a like name,
// never another file's. The report list never shows a leftover.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/time.h>

#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <string>

#include "qr/ReportDirectory.h"
#include "qr/WholeFile.h"
#include "rtl/ReplacedFile.h"

namespace {
namespace fs = std::filesystem;

void Make(const std::string& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary) << bytes;
}

// Last changed an hour ago, as a killed run's file is at the next write.
void MakeOld(const std::string& file) {
  struct timeval times[2];
  gettimeofday(&times[0], nullptr);
  times[0].tv_sec -= 3600;
  times[1] = times[0];
  ASSERT_EQ(utimes(file.c_str(), times), 0) << file;
}

mode_t ModeOf(const std::string& file) {
  struct stat info {};
  EXPECT_EQ(stat(file.c_str(), &info), 0) << file;
  return info.st_mode & 07777;
}

// The process's umask for as long as the object lives.
class TUmask {
 public:
  explicit TUmask(mode_t mask) : before_(::umask(mask)) {}
  ~TUmask() { ::umask(before_); }
  TUmask(const TUmask&) = delete;
  TUmask& operator=(const TUmask&) = delete;

 private:
  mode_t before_;
};

TEST(ReplacedFile, TheNextWriteRemovesOnlyTheLeftoversOfAKilledRunOfTheSameFile) {
  QTemporaryDir dir;
  const std::string folder = dir.path().toStdString();
  const std::string out = folder + "/out.xlsx";
  Make(out, "old");
  struct Case {
    const char* name;
    bool old;
    bool kept;
  } cases[] = {
      {"out.xlsx.Ab3dE9", true, false},     // a killed run's
      {"out.xlsx.q7Wm2K", true, false},     // another killed run's
      {"out.xlsx.Zq9Tk1", false, true},     // changed just now: a writer may have just begun
      {"out.xlsx.backup", true, true},      // a person's copy
      {"out.xlsx.Ab3dE9x", true, true},     // not of the form
      {"other.xlsx.Ab3dE9", true, true},    // another file's
      {"out.xlsx.Ab3dE9.pdf", true, true},  // another file
  };
  for (const Case& c : cases) {
    Make(folder + "/" + c.name, "leftover");
    if (c.old) MakeOld(folder + "/" + c.name);
  }
  WriteWholeFile(out, "written");
  for (const Case& c : cases) {
    EXPECT_EQ(fs::exists(folder + "/" + c.name), c.kept) << c.name;
  }
  EXPECT_EQ(ReadWholeFile(out, 100), "written");
}

TEST(ReplacedFile, AWriteStillAtWorkKeepsItsTemporaryFileAndAWriteGivenUpLeavesNone) {
  QTemporaryDir dir;
  const std::string folder = dir.path().toStdString();
  const std::string out = folder + "/out.xlsx";
  Make(out, "old");
  {
    // At work for longer than a leftover's age, from this desktop or another: its temporary file
    // is locked.
    TReplacedFile writing(out, "XLSX");
    writing.Write("new", 3);
    MakeOld(writing.TemporaryPath());
    WriteWholeFile(out, "written");
    EXPECT_TRUE(fs::exists(writing.TemporaryPath()));
    EXPECT_EQ(ReadWholeFile(out, 100), "written");
    writing.Commit();
    EXPECT_EQ(ReadWholeFile(out, 100), "new");
  }
  {
    TReplacedFile abandoned(out, "XLSX");
    abandoned.Write("never", 5);
  }
  EXPECT_EQ(ReadWholeFile(out, 100), "new");
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
}

TEST(ReplacedFile, ANewFileTakesTheUmaskAndAReplacedOneKeepsItsPermissions) {
  const TUmask mask(027);
  QTemporaryDir dir;
  const std::string folder = dir.path().toStdString();
  WriteWholeFile(folder + "/new.csv", "a");
  EXPECT_EQ(ModeOf(folder + "/new.csv"), 0640u);
  for (const mode_t mode : {0600u, 0664u, 0444u}) {
    SCOPED_TRACE(mode);
    const std::string file = folder + "/kept" + std::to_string(mode);
    Make(file, "a");
    ASSERT_EQ(chmod(file.c_str(), mode), 0);
    WriteWholeFile(file, "b");
    EXPECT_EQ(ModeOf(file), mode);
    EXPECT_EQ(ReadWholeFile(file, 100), "b");
  }
}

TEST(ReplacedFile, ANewFileInASetgidFolderIsWritableByItsGroupAndAReplacedOneKeepsItsMode) {
  const TUmask mask(027);
  QTemporaryDir dir;
  const std::string folder = dir.path().toStdString() + "/shared";
  ASSERT_EQ(mkdir(folder.c_str(), 0770), 0);
  ASSERT_EQ(chmod(folder.c_str(), 02770), 0);
  WriteWholeFile(folder + "/new.rep", "a");
  EXPECT_EQ(ModeOf(folder + "/new.rep"), 0660u);
  Make(folder + "/kept.rep", "a");
  ASSERT_EQ(chmod((folder + "/kept.rep").c_str(), 0640), 0);
  WriteWholeFile(folder + "/kept.rep", "b");
  EXPECT_EQ(ModeOf(folder + "/kept.rep"), 0640u);
}

TEST(ReplacedFile, ANewFileNeverTakesTheNameOfAFileThatIsThere) {
  QTemporaryDir dir;
  const std::string folder = dir.path().toStdString();
  Make(folder + "/a.rep", "another's");
  {
    TReplacedFile file(folder + "/a.rep", "");
    file.Write("mine", 4);
    EXPECT_FALSE(file.CommitNew(folder + "/a.rep"));
    EXPECT_TRUE(file.CommitNew(folder + "/b.rep"));
  }
  EXPECT_EQ(ReadWholeFile(folder + "/a.rep", 100), "another's");
  EXPECT_EQ(ReadWholeFile(folder + "/b.rep", 100), "mine");
  // The temporary file went with the commit.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 2);
}

TEST(ReplacedFile, TheReportListNeverShowsALeftover) {
  QTemporaryDir dir;
  const std::string folder = dir.path().toStdString();
  const std::string definition =
      "object rptTeste: TReportDefinition\n  ReportCode = 'T1'\n  Title = 'Teste'\nend\n";
  WriteWholeFile(folder + "/T1_a.rep", definition);
  Make(folder + "/T1_a.rep.Ab3dE9", definition);
  Make(folder + "/T1.copy-0001.rep.Cd4eF5", definition);
  const TReportListing listing = ListReports(folder, AnsiString("T1"));
  ASSERT_EQ(listing.reports.size(), 1u);
  EXPECT_EQ(listing.reports[0].file, folder + "/T1_a.rep");
}
}  // namespace
