#pragma once
// What SQLite does not say of a statement's result before it runs: the type of a column that has
// no declared type (an expression). SQLite gives its values their types row by row; a statement
// described without running gives none, so the kind comes from the expression as written.
#include <string>
#include <vector>

// The result expressions of a statement's first SELECT, in order, as written (UTF-8); empty when
// the text has no SELECT at its outer level.
std::vector<std::string> ResultExpressions(const std::string& sql);

// Whether a declared type makes a column a number: one that names INT, REAL, FLOA, DOUB, NUMERIC
// or DECIMAL, as SQLite's own type affinity reads it.
bool NumericDeclaredType(const char* declared);

// Whether the result of an expression of no declared type is a number: one that begins with the
// aggregate COUNT, SUM, AVG or TOTAL or with a number, a CAST to a numeric type, or one with an
// arithmetic operator (+ - * / %) outside its parentheses. Any other (a text, MIN, MAX, a
// concatenation, a column of a subquery) is taken as text.
bool NumericExpression(const std::string& expression);
