#pragma once
// A text value as it comes from the database, made an 8-bit text. A character that the code page
// has no byte for cannot be carried: written as '?' the value would silently stand for another
// one (a key that no longer matches its own rows), so the value is refused instead.
#include <QString>
#include <string_view>

#include "db/RowStore.h"
#include "rtl/AnsiString.h"

// Throws EDatabaseError naming the column and showing the value, each character that the code
// page lacks written "<U+1F642>".
AnsiString ColumnText(const QString& value, const AnsiString& column);
// The same for a value in UTF-8, added to values; a byte that is not UTF-8 is refused as
// "<U+FFFD>".
void AddColumnText(TRowStore& values, std::string_view utf8, const AnsiString& column);
// The same for a value of a fixed-length column (CHAR), without the blanks that pad it: they are
// no part of the code it holds, and Firebird pads to the bytes of the connection's character set
// (a CHAR(4) comes as 16 characters in UTF-8).
void AddFixedColumnText(TRowStore& values, std::string_view utf8, const AnsiString& column);
