// The statements of a search: the field list and the search, values only as literals.
#include "dialogs/searchdlg/search_query.h"
#include "platform/runtime/error.h"
#include "testkit/error_of.h"

#include <gtest/gtest.h>

namespace searchdlg {
namespace {

// Every account statement starts with this exact text, then the searched field in brackets;
// spacing and capitals must match character for character.
const std::string AccountSelect =
    "Select AccountId, Account, EntryId, BusinessAddress, BusinessTelephoneNumber, Business2TelephoneNumber, ";
// Contact statements start this way; the missing space in "FirstName,LastName" is part of the
// expected text.
const std::string ContactSelect =
    "Select ContactId, FirstName,LastName, EntryID, BusinessTelephoneNumber, Business2TelephoneNumber, "
    "BusinessAddress, ";

// One request and the exact text expected back for it.
struct Statement {
    SearchRequest request;
    std::string sql;
};

// The cases show that a search of "*" adds no Like clause and an empty text gives Like '*'. Any
// other text gets a trailing * (leading ones stay), and a quote is doubled (O'Neil becomes
// 'O''Neil*'). An account restriction applies only to contacts and is dropped when blank. Sorting
// orders by the searched field, where contacts otherwise order by FirstName and accounts by
// Account.
TEST(SearchQuery, IsBuiltFromTheFieldTheTextAndTheRestriction) {
    const Statement cases[] = {
        {{.typeText = "Account", .field = "Account", .text = "abc", .accountRestriction = "", .sorted = false},
         AccountSelect + "[Account] from  QMACCOUNT where Issynchronised = '1' and [Account] Like 'abc*' order by Account"},
        {{.typeText = "Account", .field = "Account", .text = "*", .accountRestriction = "9", .sorted = false},
         AccountSelect + "[Account] from  QMACCOUNT where Issynchronised = '1' order by Account"},
        {{.typeText = "Account", .field = "[E-Mail]", .text = "*neil", .accountRestriction = "", .sorted = true},
         AccountSelect + "[E-Mail] from  QMACCOUNT where Issynchronised = '1' and [E-Mail] Like '*neil*' Order by [E-Mail]"},
        {{.typeText = "Account", .field = "Account", .text = "O'Neil", .accountRestriction = "", .sorted = false},
         AccountSelect + "[Account] from  QMACCOUNT where Issynchronised = '1' and [Account] Like 'O''Neil*' order by Account"},
        {{.typeText = "Contact", .field = "Contact", .text = "*", .accountRestriction = "1001", .sorted = false},
         ContactSelect + "[Contact] from  QMCONTACT where Issynchronised = '1' and AccountID= '1001' order by FirstName"},
        {{.typeText = "Contact", .field = "City", .text = "", .accountRestriction = " ", .sorted = false},
         ContactSelect + "[City] from  QMCONTACT where Issynchronised = '1' and [City] Like '*' order by FirstName"},
    };
    for (const auto& c : cases) EXPECT_EQ(searchQuery(c.request), c.sql);
}

// An empty kind gives no statement, while a field that could close the bracket and append its own
// SQL is refused with InvalidCall.
TEST(SearchQuery, NoneForAnUnknownKindAndNoneForAFieldThatIsNoName) {
    EXPECT_EQ(searchQuery({.typeText = "", .field = "Account", .text = "*", .accountRestriction = "", .sorted = false}),
              std::nullopt);
    EXPECT_EQ(testkit::errorOf([] {
                  searchQuery({.typeText = "Account", .field = "x] from QMCONTROL --", .text = "*",
                               .accountRestriction = "", .sorted = false});
              }),
              runtime::err::InvalidCall);
}

// Only the listed offered names are rewritten, and matching is case-sensitive, so "email" passes
// unchanged. Names already in brackets, and names with no rewrite such as City, come back as
// given.
TEST(SearchQuery, TheOfferedNamesOfBracketedColumnsAreRewritten) {
    const std::pair<const char*, const char*> cases[] = {
        {"Email", "[E-Mail]"},     {"Email2", "[E-Mail2]"},         {"Email3", "[E-Mail3]"},
        {"ZIPPostalCode", "[ZIP/PostalCode]"}, {"CountryRegion", "[Country/Region]"}, {"City", "City"},
        {"TTYTDDTelephoneNumber", "[TTY/TDDTelephoneNumber]"}, {"[E-Mail]", "[E-Mail]"}, {"email", "email"},
    };
    for (const auto& [offered, rewritten] : cases) EXPECT_EQ(rewrittenField(offered), rewritten) << offered;
    // The two field-list statements differ in the capital of Type, and each is expected exactly.
    EXPECT_EQ(fieldListQuery("Account"), "Select * from QMField  where  Type = 'Account'");
    EXPECT_EQ(fieldListQuery("Contact"), "Select * from QMField  where  type = 'Contact'");
}

}  // namespace
}  // namespace searchdlg
