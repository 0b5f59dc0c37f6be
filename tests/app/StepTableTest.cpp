// The step table of the scripted-session guide is the one the steps register: a step added or
// changed in the code and not in the guide, or the other way round, fails here, which prints the
// table as the code has it.
#include <fstream>
#include <sstream>
#include <string>

#include "HostFixture.h"
#include "app/ScriptRunner.h"

namespace {
// The guide's table that starts with the step table's heading, up to its first line that is not
// a row.
std::string TableOfGuide(const std::string& file) {
  std::ifstream in(file);
  std::string line;
  std::string table;
  bool inTable = false;
  while (std::getline(in, line)) {
    if (line == "| Step | What it does |") inTable = true;
    if (!inTable) continue;
    if (line.empty() || line[0] != '|') break;
    table += line + "\n";
  }
  return table;
}

class StepTable : public HostFixture {};

TEST_F(StepTable, TheGuideListsEveryStepAsTheCodeRegistersIt) {
  StartHost();
  TScriptRunner runner(Window());
  const std::string guide = TableOfGuide(SCRIPT_GUIDE);
  ASSERT_FALSE(guide.empty()) << "no step table in " << SCRIPT_GUIDE;
  EXPECT_EQ(guide, runner.StepTable()) << "the table as the code has it:\n" << runner.StepTable();
}
}  // namespace
