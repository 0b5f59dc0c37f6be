// The third report alone enables the service and consumer-type filters.
#include <filesystem>

#include "HostFixture.h"

namespace {
// Each test plays a script that picks an entry in cbbReportNames and then compares the Enabled
// state of the filter controls, with the expectations written out by ExpectFilters. The controls
// listed here share one expected state, while the two search buttons are given separately because
// each also depends on its own list radio.
const char* const kFilterControls[] = {"grbServico", "rbtTodosServico",  "rbtListaServico",
                                       "grbCons",    "rbttodosTipoCons", "rbtListaTipoCons"};

// The three arguments are the texts the script compares, "true" or "false". The result ends in a
// line break, so a caller can append further steps straight after it.
std::string ExpectFilters(const char* enabled, const char* serviceButton, const char* typeButton) {
  std::string steps;
  for (const char* name : kFilterControls) {
    steps += std::string("expect ") + name + ".Enabled \"" + enabled + "\"\n";
  }
  steps += std::string("expect btnPesqServico.Enabled \"") + serviceButton + "\"\n";
  steps += std::string("expect BtnPesqTipoCons.Enabled \"") + typeButton + "\"\n";
  return steps;
}

class ReportChoice : public HostFixture {};

TEST_F(ReportChoice, TheScreenOpensWithTheFirstReportAndBothFiltersDisabled) {
  StartHost();
  EXPECT_TRUE(Play("open Pkg_Svc47100\nexpect cbbReportNames.ItemIndex \"0\"\n" +
                   ExpectFilters("false", "false", "false")));
}

TEST_F(ReportChoice, TheThirdReportEnablesTheGroupsAndTheirRadiosButNotTheSearchesOfAllMode) {
  StartHost();
  EXPECT_TRUE(Play("open Pkg_Svc47100\nselect cbbReportNames 2\n" +
                   ExpectFilters("true", "false", "false") + "select cbbReportNames 1\n" +
                   ExpectFilters("false", "false", "false")));
}

// Only the service list radio is clicked, so once the third report is back the service search is
// enabled and the consumer-type search, still in all mode, is not.
TEST_F(ReportChoice, EachSearchButtonFollowsItsOwnListRadioAndChoicesSurviveDisabling) {
  StartHost();
  EXPECT_TRUE(
      Play("open Pkg_Svc47100\n"
           "select cbbReportNames 2\n"
           "click rbtListaServico\n"
           "select cbbReportNames 0\n" +
           ExpectFilters("false", "false", "false") +
           "expect rbtListaServico.Checked \"true\"\n"
           "select cbbReportNames 2\n" +
           ExpectFilters("true", "true", "false") +
           "expect rbtListaServico.Checked \"true\"\n"
           "expect rbtTodosServico.Checked \"false\"\n"));
}

// The reports are removed before StartHost, so the screen opens on an empty list with index -1.
TEST_F(ReportChoice, WithNoReportChosenBothFiltersAreDisabled) {
  for (const auto& entry : std::filesystem::directory_iterator(options_.reports)) {
    std::filesystem::remove(entry.path());
  }
  StartHost();
  EXPECT_TRUE(Play("open Pkg_Svc47100\nexpect cbbReportNames.ItemIndex \"-1\"\n" +
                   ExpectFilters("false", "false", "false")));
}
}  // namespace
