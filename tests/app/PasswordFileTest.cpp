// The password file: its first line without its line end, whichever the file was written with,
// and only from a file that no one but its owner may reach.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "app/Options.h"

namespace {
class PasswordFile : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    // The environment's password would win over the file.
    unsetenv("BACKOFFICE_DB_PASSWORD");
    options_.passwordFile = dir_.path().toStdString() + "/password";
  }
  void Write(const std::string& text, mode_t mode) {
    // A new file each time: the last one may not let its owner write.
    std::remove(options_.passwordFile.c_str());
    std::ofstream(options_.passwordFile, std::ios::binary | std::ios::trunc) << text;
    ASSERT_EQ(chmod(options_.passwordFile.c_str(), mode), 0);
  }
  // The password read, or why the file was refused.
  std::string Read() {
    try {
      return ReadPassword(options_);
    } catch (const std::exception& e) {
      return std::string("refused: ") + e.what();
    }
  }

  QTemporaryDir dir_;
  THostOptions options_;
};

TEST_F(PasswordFile, ThePasswordIsTheFirstLineWithoutItsLineEnd) {
  const struct {
    const char* written;
    const char* text;
  } cases[] = {
      {"unix",
       "s3gr\xC3\xA9"
       "do\n"},
      {"windows",
       "s3gr\xC3\xA9"
       "do\r\n"},
      {"old mac",
       "s3gr\xC3\xA9"
       "do\r"},
      {"no line end",
       "s3gr\xC3\xA9"
       "do"},
      {"windows, two lines",
       "s3gr\xC3\xA9"
       "do\r\nnext line\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.written);
    ASSERT_NO_FATAL_FAILURE(Write(c.text, 0600));
    EXPECT_EQ(Read(),
              "s3gr\xC3\xA9"
              "do");
  }
  ASSERT_NO_FATAL_FAILURE(Write("\r\nsecond line\r\n", 0600));
  EXPECT_EQ(Read(), "refused: O arquivo de senha " + options_.passwordFile +
                        " não tem senha; escreva-a na primeira linha do arquivo.");
}

TEST_F(PasswordFile, AnyPermissionOfItsGroupOrOthersIsRefused) {
  const std::string refusal =
      "refused: O arquivo de senha " + options_.passwordFile +
      " pode ser lido por outros; permita a leitura só ao dono (chmod 600).";
  for (const mode_t mode : {0640, 0620, 0610, 0604, 0602, 0601, 0660, 0644}) {
    SCOPED_TRACE(mode);
    ASSERT_NO_FATAL_FAILURE(Write("secret\n", mode));
    EXPECT_EQ(Read(), refusal);
  }
  for (const mode_t mode : {0600, 0400, 0700}) {
    SCOPED_TRACE(mode);
    ASSERT_NO_FATAL_FAILURE(Write("secret\n", mode));
    EXPECT_EQ(Read(), "secret");
  }
}
}  // namespace
