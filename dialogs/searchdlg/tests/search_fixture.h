#pragma once
// An installed database with accounts and contacts written as the add-in writes them, a fresh
// search state, and readers of the search window as a person sees it.

#include "common/tests/foundation_fixture.h"
#include "db/sql_text.h"
#include "dialogs/searchdlg/search_engine.h"
#include "dialogs/searchdlg/search_form.h"
#include "dialogs/searchdlg/search_state.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/text_box.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace searchdlg::testing {

using Fields = std::vector<std::pair<std::string, std::string>>;

class SearchTest : public common::testing::FoundationTest {
protected:
    void SetUp() override {
        writeConfiguration("[LOCAL DRIVE]\r\nC:\r\n[BRANVEL DRIVE]\r\nD:\r\n[DATABASE]\r\n0\r\n[REGISTERED USERS]\r\n");
        database = createDatabase();
        searchState() = SearchState{};
    }
    void TearDown() override { searchState() = SearchState{}; }

    // A row of QMACCOUNT or QMCONTACT, synchronised unless the fields say otherwise.
    void addRow(const std::string& table, Fields fields) {
        const bool flagged = std::any_of(fields.begin(), fields.end(), [](const auto& f) { return f.first == "IsSynchronised"; });
        if (!flagged) fields.insert(fields.begin(), {"IsSynchronised", "1"});
        std::string names, values;
        for (const auto& [name, value] : fields) {
            names += (names.empty() ? "[" : ", [") + name + "]";
            values += (values.empty() ? "" : ", ") + db::sqlText(value);
        }
        database->Execute("insert into " + table + " (" + names + ") values (" + values + ")");
    }
    void addAccount(const std::string& id, const std::string& name, Fields more = {}) {
        more.insert(more.begin(), {{"AccountId", id}, {"Account", name}, {"EntryId", "E" + id}});
        addRow("QMACCOUNT", std::move(more));
    }
    void addContact(const std::string& id, const std::string& first, const std::string& last,
                    const std::string& accountId = "", Fields more = {}) {
        more.insert(more.begin(), {{"ContactId", id},
                                   {"Contact", first + " " + last},
                                   {"FirstName", first},
                                   {"LastName", last},
                                   {"AccountId", accountId},
                                   {"EntryId", "E" + id}});
        addRow("QMCONTACT", std::move(more));
    }

    // An engine as the name picker sets one up, with this test's database handed in.
    SearchEngine& engine(int type, const std::string& field, const std::string& text) {
        engine_.setQMType(type);
        engine_.setQMSearchOper(QMLike);
        engine_.setQMSearchField(field);
        engine_.setQMSearch(text);
        engine_.setIsDbPassed(true);
        engine_.setDaoDatabase(database);
        return engine_;
    }

    static ui::MSFlexGrid& grid(ui::Form& window) { return window.get<ui::MSFlexGrid>("Sear__Grd"); }
    // The person replaces the search text and presses Enter.
    static void typeSearch(ui::Form& window, const std::string& text) {
        auto& box = window.get<ui::TextBox>("Srch__Txt");
        box.selectAll();
        box.pressKey(ui::vbKeyBack);
        box.type(text + "\n");
    }
    static std::vector<std::string> names(ui::Form& window) {
        std::vector<std::string> shown;
        for (const auto& record : static_cast<SearchFrm&>(window).shownRecords()) shown.push_back(record.name);
        return shown;
    }

    dao::DatabasePtr database;
    SearchEngine engine_;
};

}  // namespace searchdlg::testing
