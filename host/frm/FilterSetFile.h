#pragma once
// Saved filter sets: a screen's filters under a name the person gives them, kept in a readable
// file in the person's settings folder, one file a screen code. Every text is UTF-8.
#include <string>
#include <utility>
#include <vector>

struct TFilterSet {
  std::string name;
  std::string saved;     // when, dd/mm/yyyy hh:mm
  std::string database;  // the database the set was saved on, as the session shows it
  std::string report;    // the title of the report chosen; empty when none was
  // Each field's text, by the field's name.
  std::vector<std::pair<std::string, std::string>> fields;
  // The checked radio button of each group, by name.
  std::vector<std::string> radios;
  // The keys picked through each search button whose list radio was checked, by the button's
  // name.
  std::vector<std::pair<std::string, std::vector<std::string>>> lists;
  // A period relative to today (one of RelativePeriodNames) for the two date fields named; empty
  // when the date fields are among the fields, with fixed dates.
  std::string period;
  std::string periodStart;
  std::string periodEnd;
};

// The file of the screen code's sets: filters/CODE.json in the person's settings folder. A code
// that is not letters and digits alone is refused (EInvalidOperation): it names the file.
std::string FilterSetFile(const std::string& screenCode);
// The sets the file holds, in the order they were first saved; none when there is no file yet.
// A file that does not read is refused with EReadError naming the file and what is wrong in it.
std::vector<TFilterSet> ReadFilterSets(const std::string& file);
// Writes the sets whole, in place of what the file held; its folder is made when missing.
void WriteFilterSets(const std::string& file, const std::vector<TFilterSet>& sets);
// Saves the one set into the file, in place of the set of its name or after the others: under a
// lock of the file (FileLock.h), the file is read again and written with that set alone changed,
// so that the sets that another process saved meanwhile are all kept. Throws as ReadFilterSets and
// WriteFilterSets do, writing nothing when the file does not read.
void SaveFilterSet(const std::string& file, TFilterSet set);
// Why a name cannot name a set, empty when it can: names are shown and compared, never used as
// a path, and may be at most 60 characters, none of them a control character.
std::string FilterSetNameFault(const std::string& name);
