// A secret kept in memory: on pages of its own that a core dump leaves out.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>

#include "rtl/SecretText.h"

namespace {
// The first line of the mapping in /proc/self/smaps that holds address, and its VmFlags line.
std::pair<std::string, std::string> MappingOf(const void* address) {
  std::ifstream maps("/proc/self/smaps");
  const auto at = reinterpret_cast<std::uintptr_t>(address);
  std::string line;
  std::string opening;
  while (std::getline(maps, line)) {
    unsigned long long start = 0;
    unsigned long long end = 0;
    char dash = 0;
    std::istringstream fields(line);
    // A mapping's first line begins START-END in hexadecimal; its other lines, a name and ':'.
    if (fields >> std::hex >> start >> dash >> end && dash == '-' && fields.peek() == ' ') {
      opening = start <= at && at < end ? line : "";
    } else if (!opening.empty() && line.rfind("VmFlags:", 0) == 0) {
      return {opening, line};
    }
  }
  return {};
}

TEST(SecretText, ItsBytesLieOnPagesOfTheirOwnThatACoreDumpLeavesOut) {
  const TSecretText secret("senha-guardada");
  EXPECT_EQ(secret.View(), "senha-guardada");
  const auto [opening, flags] = MappingOf(secret.View().data());
  ASSERT_FALSE(flags.empty()) << "no mapping holds the secret";
  // The mapping begins where the secret does: nothing else shares its pages.
  std::ostringstream start;
  start << std::hex << reinterpret_cast<std::uintptr_t>(secret.View().data()) << "-";
  EXPECT_EQ(opening.rfind(start.str(), 0), 0u) << opening;
  EXPECT_NE((flags + " ").find(" dd "), std::string::npos) << flags;
}

TEST(SecretText, AMovedSecretGoesWithItsPages) {
  TSecretText first("senha");
  const char* const where = first.View().data();
  TSecretText second(std::move(first));
  EXPECT_TRUE(first.Empty());  // NOLINT(bugprone-use-after-move): a moved secret is empty
  EXPECT_EQ(second.View(), "senha");
  EXPECT_EQ(second.View().data(), where);
  TSecretText third;
  third = std::move(second);
  EXPECT_EQ(third.Text(), "senha");
  EXPECT_TRUE(TSecretText("").Empty());
}
}  // namespace
