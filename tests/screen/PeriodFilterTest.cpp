// The sales period: each date field's own check, the period's order, and where the focus goes.
#include "HostFixture.h"

namespace {
const char* const kInvalid = "  n\xC3\xA3o \xC3\xA9 uma data v\xC3\xA1lida.\"\n";

class PeriodFilter : public HostFixture {
 protected:
  void SetUp() override {
    HostFixture::SetUp();
    StartHost();
    ASSERT_TRUE(Play("open Pkg_Svc47100\n"));
  }
};

TEST_F(PeriodFilter, ADateThatDoesNotExistIsRefusedWhenItsFieldIsEnteredAgain) {
  struct Case {
    const char* typed;
    const char* shown;
  };
  const Case cases[] = {{"31022025", "31/02/2025"},
                        {"29022023", "29/02/2023"},
                        {"00012025", "00/01/2025"},
                        {"12", "12/__/____"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    EXPECT_TRUE(Play(std::string("click depDataIni\nkey End\n") +
                     "key Backspace\nkey Backspace\nkey Backspace\nkey Backspace\nkey Backspace\n"
                     "key Backspace\nkey Backspace\nkey Backspace\nkey Backspace\nkey Backspace\n"
                     "type \"" +
                     c.typed +
                     "\"\n"
                     // Leaving runs no check; coming back does, once, and keeps the focus there.
                     "click depDataFim\n"
                     "click depDataIni\n"
                     "expect message \"'" +
                     c.shown + "'" + kInvalid +
                     "expect focus depDataIni\n"
                     "expect depDataIni.EditText \"" +
                     c.shown + "\"\n"));
  }
}

TEST_F(PeriodFilter, ALeapDayPassesAndAnEmptyFieldPassesOnEntry) {
  EXPECT_TRUE(
      Play("click depDataIni\ntype \"29022024\"\n"
           "click depDataFim\nclick depDataIni\n"
           "expect focus depDataIni\n"
           "click depDataFim\n"
           "expect focus depDataFim\n"));
}

TEST_F(PeriodFilter, ReportActionsRequireBothDatesAndRefuseAPeriodThatRunsBackwards) {
  EXPECT_TRUE(
      Play("click sbtPrint\n"
           "expect message \"Data inicial deve ser informada.\"\n"
           "expect focus depDataIni\n"
           "type \"10012025\"\n"
           "click sbtPreview\n"
           "expect message \"Data final deve ser informada.\"\n"
           "expect focus depDataFim\n"
           "type \"09012025\"\n"
           "click sbtSalvarComo\n"
           "expect message \"Data inicial do per\xC3\xAD"
           "odo deve ser menor que a data final do per\xC3\xAD"
           "odo.\"\n"
           "expect focus depDataIni\n"
           // Report edit checks the order too, with the focus on the start.
           "click depDataFim\n"
           "click sbtReportEdit\n"
           "expect message \"Data inicial do per\xC3\xAD"
           "odo deve ser menor que a data final do per\xC3\xAD"
           "odo.\"\n"
           "expect focus depDataIni\n"));
}

TEST_F(PeriodFilter, AStartEqualToTheEndPasses) {
  EXPECT_TRUE(
      Play("click depDataIni\ntype \"10012025\"\n"
           "click depDataFim\ntype \"10012025\"\n"
           "answer input cancel\n"
           "click sbtSalvarComo\n"
           "expect focus depDataFim\n"));
}

TEST_F(PeriodFilter, AnInvalidDateFoundByAReportActionIsShownOnce) {
  // The focus is elsewhere when the check fails; moving it into the field runs the field's own
  // check, which must not show the same message a second time.
  EXPECT_TRUE(
      Play("click depDataIni\ntype \"31\"\n"
           "click rdbLojaTodos\n"
           "click sbtPrint\n"
           "expect message \"'31/__/____'" +
           std::string(kInvalid) + "expect focus depDataIni\n"));
}

TEST_F(PeriodFilter, ReportEditAcceptsAnEmptyPeriodAndASingleDate) {
  EXPECT_TRUE(
      Play("answer designer close\n"
           "click sbtReportEdit\n"
           "click depDataIni\ntype \"10012025\"\n"
           "answer designer close\n"
           "click sbtReportEdit\n"));
}
}  // namespace
