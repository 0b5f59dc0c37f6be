// A secret kept in memory: on pages of its own that a core dump leaves out.
#include <gtest/gtest.h>

#include <QFile>
#include <QList>
#include <cstdint>

#include "rtl/SecretText.h"

namespace {
// The line of /proc/self/smaps that opens the mapping holding address, and its VmFlags line.
std::pair<QByteArray, QByteArray> MappingOf(const void* address) {
  QFile maps("/proc/self/smaps");
  if (!maps.open(QIODevice::ReadOnly)) return {};
  const auto at = reinterpret_cast<std::uintptr_t>(address);
  QByteArray opening;
  bool inside = false;
  for (const QByteArray& line : maps.readAll().split('\n')) {
    const int dash = line.indexOf('-');
    const int space = line.indexOf(' ');
    bool startRead = false;
    bool endRead = false;
    const std::uintptr_t start =
        dash > 0 && dash < space ? line.left(dash).toULongLong(&startRead, 16) : 0;
    const std::uintptr_t end =
        startRead ? line.mid(dash + 1, space - dash - 1).toULongLong(&endRead, 16) : 0;
    if (startRead && endRead) {
      inside = start <= at && at < end;
      if (inside) opening = line;
    } else if (inside && line.startsWith("VmFlags:")) {
      return {opening, line};
    }
  }
  return {};
}

TEST(SecretText, ItsBytesLieOnPagesOfTheirOwnThatACoreDumpLeavesOut) {
  const TSecretText secret("senha-guardada");
  EXPECT_EQ(secret.View(), "senha-guardada");
  const auto [opening, flags] = MappingOf(secret.View().data());
  ASSERT_FALSE(flags.isEmpty()) << "no mapping holds the secret";
  // The mapping begins where the secret does: nothing else shares its pages.
  EXPECT_TRUE(opening.startsWith(
      QByteArray::number(
          static_cast<qulonglong>(reinterpret_cast<std::uintptr_t>(secret.View().data())), 16) +
      "-"))
      << opening.toStdString();
  EXPECT_TRUE(flags.split(' ').contains("dd")) << flags.toStdString();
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
