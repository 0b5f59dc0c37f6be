// The customer's document number as the customer pick list shows it: through the screen's
// handler, masked by the person kind; a number that does not fit its kind's mask, or of a kind
// without a mask, shows its digits as they are stored.
#include "FixtureDatabase.h"
#include "ScreenFixture.h"
#include "qsl/Routines.h"
#include "vcl/Mask.h"

namespace {
class CustomerDocument : public ScreenFixture {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(ScreenFixture::SetUp());
    ASSERT_NO_FATAL_FAILURE(OpenScreen(FixtureUrl(TTestEngine::SQLite), ""));
  }
};

struct DocumentCase {
  const char* branch;
  const char* customer;
  const char* stored;
  const char* shown;
};

const DocumentCase kDocuments[] = {
    {"0001", "000001", "12345678000195", "12.345.678/0001-95"},  // legal person
    {"0002", "000002", "12345678909", "123.456.789-09"},         // natural person
    {"0001", "000010", "123", "123"},                            // too short for its mask
    {"0001", "000100", "98765432100", "98765432100"},            // a kind without a mask
};

TEST_F(CustomerDocument, TheNumberShowsThroughTheMaskOfItsPersonKind) {
  auto* customers = Screen<TADOIBQuery>("qryCliente");
  auto* number = Screen<TField>("qryClienteNRINSJURCLIE");
  ASSERT_NE(customers, nullptr);
  ASSERT_NE(number, nullptr);
  ASSERT_TRUE(number->OnGetText) << "the field's OnGetText is not bound";
  for (const DocumentCase& c : kDocuments) {
    SCOPED_TRACE(c.customer);
    ASSERT_NO_THROW(OpenWith(*customers, {{"P_CDFILIAL", c.branch}}));
    TDataSet* rows = customers->Query();
    rows->First();
    while (!rows->Eof() && Utf8(rows->FieldByName("CDCLIENTE")->AsString()) != c.customer)
      rows->Next();
    ASSERT_FALSE(rows->Eof()) << "the branch has no such customer";
    EXPECT_EQ(Utf8(number->AsString()), c.stored);
    EXPECT_EQ(Utf8(number->DisplayText()), c.shown);
  }
}

TEST_F(CustomerDocument, TheMaskOnlyEverAddsSeparatorsToTheDigits) {
  const std::pair<const char*, const char*> masks[] = {{"J", "99.999.999/9999-99;0;_"},
                                                       {"F", "999.999.999-99;0;_"}};
  const char* numbers[] = {
      "", "1", "1234567890", "123456789012", "12345678901234", "123456789012345"};
  for (const auto& [kind, mask] : masks) {
    for (const char* digits : numbers) {
      const std::string shown = Utf8(FormatMaskText(PictPess(kind), digits));
      std::string kept;
      for (char c : shown) {
        if (std::isdigit(static_cast<unsigned char>(c))) kept += c;
      }
      EXPECT_EQ(kept, digits) << kind << " " << digits << " shown as " << shown;
      EXPECT_EQ(Utf8(PictPess(kind)), mask);
    }
  }
}
}  // namespace
