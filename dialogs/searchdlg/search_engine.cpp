/*
 * Wraps the search window as a runtime object. Setters write into the process-wide search state,
 * and some also write into the engine's own fields. Load copies the type and operator into that
 * state, shows SearchFrm modally and reads the closing mode back. The database either comes from
 * ComponentDatabase when Load runs or is handed in through setDaoDatabase, and UnloadForms
 * releases only one that was not handed in. Because the window reads the shared state only when it
 * opens, every setter must run before Load. memberTable exposes the same members by name, and
 * registerSearchEngineClass makes the class creatable by SearchEngineClassId.
 */
#include "dialogs/searchdlg/search_engine.h"

#include "common/harmless_failures.h"
#include "dialogs/searchdlg/search_form.h"
#include "dialogs/searchdlg/search_state.h"
#include "platform/runtime/members.h"
#include "platform/runtime/registry.h"

#include <memory>

namespace searchdlg {

using common::endQuietly;
using common::passHarmless;

SearchEngine::SearchEngine() = default;

SearchEngine::~SearchEngine() = default;

void SearchEngine::Load() {
    endQuietly([this] {
        auto& state = searchState();
        // A failure while loading is let pass. The window then uses whatever database quill_ holds
        // at the next line.
        passHarmless([this] { database_.load(); });
        // The window reads its database only from the shared state, so the state is refreshed from
        // quill_ on every Load.
        state.database = quill_.database();
        // A type other than Account or Contact leaves typeText as an earlier Load set it, because
        // the state is shared. For example, setQMType(5) after a contact search still searches
        // contacts.
        if (type_ == Account) state.typeText = "Account";
        else if (type_ == Contact) state.typeText = "Contact";
        // An out-of-range operator, such as 7, leaves operatorText as it was. If no earlier Load
        // set it, it stays empty, and the window then picks the third field and "Like".
        if (oper_ >= 0 && oper_ < static_cast<int>(OperatorTexts.size())) state.operatorText = OperatorTexts[oper_];
        SearchFrm window;
        window.show(ui::vbModal);
        // The window's closing handler sets closingMode to "DblClick" only when a row was chosen
        // and clears it otherwise.
        calledFrom_ = state.closingMode;
    });
}

std::string SearchEngine::QMName() const { return searchState().name; }

void SearchEngine::setQMName(const std::string& name) { searchState().name = name; }

std::string SearchEngine::QMId() const { return searchState().identifier; }

void SearchEngine::setQMId(const std::string& id) { searchState().identifier = id; }

std::string SearchEngine::QMEntryid() const { return searchState().entryId; }

void SearchEngine::setQMEntryid(const std::string& entryId) { searchState().entryId = entryId; }

void SearchEngine::setQMSearchField(const std::string& field) {
    searchField_ = field;
    searchState().searchField = field;
}

void SearchEngine::setQMSearch(const std::string& text) {
    search_ = text;
    searchState().searchText = text;
}

std::string SearchEngine::QMAccountId() const { return searchState().accountRestriction; }

void SearchEngine::setQMAccountId(const std::string& accountId) { searchState().accountRestriction = accountId; }

void SearchEngine::UnloadForms() {
    // With a handed-in database this does nothing, so the caller's database stays open and stays
    // in the shared state.
    if (database_.isDbPassed()) return;
    // An unload failure is ignored and the shared pointer is reset anyway. Until Load or
    // setDaoDatabase supplies another database, any window's query raises ObjectNotSet.
    runtime::skipErrors([this] { database_.unload(); });
    searchState().database.reset();
}

void SearchEngine::setDaoDatabase(dao::DatabasePtr database) {
    // The flag is read here and written back after the hand-over, so whatever setDaoDatabase does
    // to it is undone.
    const bool passed = database_.isDbPassed();
    searchState().database = database;
    database_.setDaoDatabase(std::move(database));
    database_.setIsDbPassed(passed);
}

// The table is a function-local static: it is built once per process and used by every engine. Its
// DaoDatabase getter returns quill_'s database, not the shared state's.
const runtime::MemberTable& SearchEngine::memberTable() const {
    static const runtime::MemberTable table =
        runtime::Members<SearchEngine>()
            .property("QMType", &SearchEngine::QMType, &SearchEngine::setQMType)
            .property("QMSearchOper", &SearchEngine::QMSearchOper, &SearchEngine::setQMSearchOper)
            .method("Load", &SearchEngine::Load)
            .property("QMName", &SearchEngine::QMName, &SearchEngine::setQMName)
            .property("QMId", &SearchEngine::QMId, &SearchEngine::setQMId)
            .property("QMEntryid", &SearchEngine::QMEntryid, &SearchEngine::setQMEntryid)
            .property("QMSearchField", &SearchEngine::QMSearchField, &SearchEngine::setQMSearchField)
            .property("QMSearch", &SearchEngine::QMSearch, &SearchEngine::setQMSearch)
            .property("QMAccountId", &SearchEngine::QMAccountId, &SearchEngine::setQMAccountId)
            .method("UnloadForms", &SearchEngine::UnloadForms)
            .property("DaoDatabase", [](SearchEngine& e) { return runtime::ObjectPtr(e.quill_.database()); },
                      &SearchEngine::setDaoDatabase)
            .property("IsDbPassed", &SearchEngine::IsDbPassed, &SearchEngine::setIsDbPassed)
            .property("CalledFrom", &SearchEngine::CalledFrom, &SearchEngine::setCalledFrom);
    return table;
}

void registerSearchEngineClass() {
    // Each createObject makes a new engine, but every engine shares the one SearchState.
    runtime::registry().registerClass(SearchEngineClassId, [] { return std::make_shared<SearchEngine>(); });
}

}  // namespace searchdlg
