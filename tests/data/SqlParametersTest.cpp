// Finding the ':NAME' parameters of a SQL text.
#include <gtest/gtest.h>

#include "qsl/SqlParameters.h"

namespace {
// One SQL text and the names expected from it; what labels the case in failure messages.
struct TextCase {
  const char* what;
  const char* sql;
  std::vector<AnsiString> places;  // every occurrence, in order
};

// Repeats stay in places, so ':X' used twice gives X twice. A double colon is a cast and starts no
// name: ':YES::INTEGER' gives YES alone. A digit cannot start a name either, so ':1' gives
// nothing.
const TextCase kTexts[] = {
    {"names in a condition",
     "WHERE ((CDFILIAL = :P_CDFILIAL) OR (:P_TCDFILIAL = 'T'))",
     {"P_CDFILIAL", "P_TCDFILIAL"}},
    {"a name that occurs twice", "WHERE A = :X OR B = :X", {"X", "X"}},
    {"a colon inside a quoted literal",
     "SELECT ':NOT' , 'it''s :NOT' FROM T WHERE A = :YES",
     {"YES"}},
    {"a colon inside a quoted identifier", "SELECT \"A:NOT\" FROM T WHERE B = :YES", {"YES"}},
    {"a PostgreSQL cast", "SELECT A::TEXT FROM T WHERE B = :YES::INTEGER", {"YES"}},
    {"comments", "SELECT 1 -- :NOT\nFROM T /* :NOT */ WHERE A = :YES", {"YES"}},
    {"a name right after a parenthesis and before a name",
     "PARAM (:P_CDLOJA)P_CDLOJA",
     {"P_CDLOJA"}},
    {"digits and underscores in a name", "WHERE A = :P_1_B2", {"P_1_B2"}},
    {"a colon before a digit or a blank", "SELECT '10:30' , 5 : 3, :1 FROM T", {}},
    {"a name at the very end", "WHERE A=:END", {"END"}},
    {"an unfinished literal hides the rest", "WHERE A = ':NOT", {}},
};

TEST(SqlParameters, FindsEveryNameOutsideLiteralsIdentifiersAndComments) {
  for (const TextCase& c : kTexts) {
    std::vector<AnsiString> found;
    for (const TParameterPlace& place : FindParameterPlaces(c.sql)) {
      found.push_back(place.name);
      // start counts from zero and SubString from one, and the length includes the colon. In
      // 'WHERE A=:END' the place starts at 8 with length 4, so SubString(9, 4) gives ':END'.
      EXPECT_EQ(AnsiString(c.sql).SubString(static_cast<int>(place.start) + 1,
                                            static_cast<int>(place.length)),
                ":" + place.name)
          << c.what;
    }
    EXPECT_EQ(found, c.places) << c.what;
  }
}

// Names are compared without regard to case: ':p_cdloja' merges into P_CDLOJA, which keeps its
// first spelling and position.
TEST(SqlParameters, NamesComeOnceInTheOrderTheyFirstOccur) {
  EXPECT_EQ(ParameterNames("FROM PARAM(:P_CDLOJA) WHERE F = :P_CDFILIAL AND (:p_cdloja = '') "
                           "AND (:P_TCDLOJA = 'T')"),
            (std::vector<AnsiString>{"P_CDLOJA", "P_CDFILIAL", "P_TCDLOJA"}));
}
}  // namespace
