// A value of several lines on one grid line.
#include "common/join_lines.h"

#include <gtest/gtest.h>

namespace common {
namespace {

struct Joining {
    runtime::Variant value;
    const char* shown;
};

TEST(JoinAddressLines, PutsTheLinesOnOneLine) {
    const Joining cases[] = {
        {std::string("1 Main St\r\nSpringfield\r\nUSA"), "1 Main St, Springfield, USA"},
        {std::string("1 Main St\r\nSpringfield\r\n"), "1 Main St, Springfield"},
        {std::string("  Only one line  "), "Only one line"},
        {std::string("Straße 5\nMünchen"), "Straße 5, München"},   // a bare line feed keeps the last letter
        {std::string(), ""},
        {runtime::Null, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(joinAddressLines(c.value), c.shown) << c.shown;
}

}  // namespace
}  // namespace common
