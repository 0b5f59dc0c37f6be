#pragma once
// The real screen, created by the real host through the package loader, over the fixture rows on
// an engine: its lookup queries are those its definition declares.
#include <functional>
#include <string>
#include <vector>

#include "EngineDatabase.h"
#include "HostFixture.h"
#include "qsl/ADOIBQuery.h"

class ScreenFixture : public HostFixture {
 protected:
  // Starts the host on the database with the dialect forced (empty: the engine's own) and opens
  // the screen.
  void OpenScreen(const std::string& url, const std::string& dialect);
  // The same on the database that make gives on the engine; skips the test when the engine is not
  // here (the test script starts the servers).
  void OpenScreenOn(TTestEngine engine, const std::function<std::string()>& make,
                    const std::string& dialect);
  // The screen's component of that name and class; fails the test when there is none.
  template <class T>
  T* Screen(const char* name) {
    T* typed = dynamic_cast<T*>(ScreenComponent(name));
    if (!typed) ADD_FAILURE() << name << " is not a component of the expected class";
    return typed;
  }
  // Closes the query, gives each parameter its text through the string setter and opens it.
  static void OpenWith(TADOIBQuery& query,
                       const std::vector<std::pair<const char*, const char*>>& texts);
  // The column's text in every row, in UTF-8.
  static std::vector<std::string> Column(TADOIBQuery& query, const char* column);
};

std::string Utf8(const AnsiString& text);
AnsiString Ansi(const char* utf8);
