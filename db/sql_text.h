#pragma once
// The one way outside text enters an SQL text: as a literal between apostrophes, each apostrophe
// inside doubled, so that whatever the text holds it stays one value.
//
//   "select * from QMACCOUNT where Account = " + db::sqlText(name)

#include <string>
#include <string_view>

namespace db {

// "O'Brien" gives 'O''Brien' (apostrophes included).
std::string sqlText(std::string_view text);

}  // namespace db
