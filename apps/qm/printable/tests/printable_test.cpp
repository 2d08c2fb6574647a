/*
 * Checks printable() against input/expected pairs: text in several scripts and backslashes kept as
 * they are, tab, newline and return escaped by name, other C0 controls, DEL and C1 controls
 * escaped in hex, and stray or ill-formed UTF-8 bytes (including an encoded surrogate) escaped
 * byte by byte.
 */
#include "apps/qm/printable/printable.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace qm {
namespace {

TEST(PrintableTest, ControlCharactersAndBytesThatAreNoUtf8BecomeVisibleEscapes) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Angebot für Müller – 東京 😀", "Angebot für Müller – 東京 😀"},
        {"C:\\Temp\\a.txt", "C:\\Temp\\a.txt"},
        {"\x1b[2Jcleared", "\\x1b[2Jcleared"},
        {"one\ttwo\nthree\r", "one\\ttwo\\nthree\\r"},
        {std::string("nul\0bell\a", 9), "nul\\x00bell\\x07"},
        {"del\x7f", "del\\x7f"},
        {"\xc2\x9b" "2J and \xc2\x85", "\\u009b2J and \\u0085"},
        {"\x9b" "2J \xff \xc3", "\\x9b2J \\xff \\xc3"},
        {"\xed\xa0\x80", "\\xed\\xa0\\x80"},
    };
    // The input is streamed with a failure so the report shows which case broke.
    for (const auto& [text, shown] : cases) EXPECT_EQ(printable(text), shown) << text;
}

}  // namespace
}  // namespace qm
