#pragma once
// The one way outside text enters an SQL text: as a literal between apostrophes, each apostrophe
// inside doubled, so that whatever the text holds it stays one value. A column name that comes
// from outside (a table of offered fields, a caller) enters in brackets, so it stays one name.
//
//   "select * from QMACCOUNT where Account = " + db::sqlText(name)
//   "select " + db::sqlName(field) + " from QMACCOUNT"

#include <string>
#include <string_view>

namespace db {

// "O'Brien" gives 'O''Brien' (apostrophes included).
std::string sqlText(std::string_view text);

// "E-mail" gives [E-mail]. A name that is empty or holds a bracket cannot be one name: it raises
// 5 (invalid procedure call or argument).
std::string sqlName(std::string_view name);

}  // namespace db
