// A library loaded on its first use: one that the system lacks, or that lacks a function, is
// named in the message; one that is there gives its own functions.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>

#include "rtl/LibraryOnUse.h"

namespace {
std::string FailureOf(TLibraryOnUse& library, const char* function) {
  try {
    library.Function(function);
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  return "(no failure)";
}

TEST(LibraryOnUse, OneThatTheSystemLacksIsNamedWhereItIsNeeded) {
  TLibraryOnUse missing("libbackoffice-absent.so.1", "do cliente Ausente");
  const std::string failure = missing.Load();
  EXPECT_EQ(failure.rfind("Não foi possível carregar a biblioteca do cliente Ausente "
                          "libbackoffice-absent.so.1: ",
                          0),
            0u)
      << failure;
  EXPECT_FALSE(missing.InProcess());
  EXPECT_EQ(FailureOf(missing, "anything"), failure);
}

TEST(LibraryOnUse, OneThatIsThereGivesItsFunctionsAndNamesOneItLacks) {
  TLibraryOnUse math("libm.so.6", "de matemática");
  EXPECT_EQ(math.Load(), "");
  EXPECT_TRUE(math.InProcess());
  const auto cosine = reinterpret_cast<double (*)(double)>(math.Function("cos"));
  ASSERT_NE(cosine, nullptr);
  EXPECT_DOUBLE_EQ(cosine(0.5), std::cos(0.5));
  EXPECT_EQ(FailureOf(math, "no_such_function"),
            "A biblioteca de matemática libm.so.6 não tem a função no_such_function.");
}
}  // namespace
