/*
 * Opens the screen for tests and moves text in and out of its queries. OpenScreenOn leads to
 * OpenScreen, which stores the options before StartHost runs, while OpenWith and Column feed a
 * query and read it back as UTF-8.
 */
#include "ScreenFixture.h"

void ScreenFixture::OpenScreen(const std::string& url, const std::string& dialect) {
  options_.db = url;
  options_.dialect = dialect;
  ASSERT_NO_FATAL_FAILURE(StartHost());
  Window().OpenPackage(kPackage);
  Settle();
  ASSERT_NE(ScreenForm(), nullptr) << "the screen did not open";
}

// make runs only after the engine check passes, so no database is requested from an absent engine.
void ScreenFixture::OpenScreenOn(TTestEngine engine, const std::function<std::string()>& make,
                                 const std::string& dialect) {
  if (!EngineAvailable(engine)) {
    GTEST_SKIP() << "no " << TestEngineName(engine) << " here: the test script starts it";
  }
  OpenScreen(make(), dialect);
}

void ScreenFixture::OpenWith(TADOIBQuery& query,
                             const std::vector<std::pair<const char*, const char*>>& texts) {
  query.Close();
  for (const auto& [name, value] : texts) query.ParamByName(name)->SetAsString(Ansi(value));
  query.Open();
}

std::vector<std::string> ScreenFixture::Column(TADOIBQuery& query, const char* column) {
  std::vector<std::string> values;
  TDataSet* rows = query.Query();
  // First rewinds, so earlier reads don't matter; the query is left at its end.
  for (rows->First(); !rows->Eof(); rows->Next()) {
    values.push_back(Utf8(rows->FieldByName(column)->AsString()));
  }
  return values;
}

std::string Utf8(const AnsiString& text) {
  return text.ToUtf8();
}

AnsiString Ansi(const char* utf8) {
  return AnsiString::FromUtf8(utf8);
}
