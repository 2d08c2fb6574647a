#pragma once
// SearchEngine: how any component lets the user pick one account or contact. The caller sets what
// to look for, calls Load, which shows the search window modally and returns once it is closed,
// then reads the chosen record's identifier, entry identifier and name.
//
//   auto engine = std::dynamic_pointer_cast<searchdlg::SearchEngine>(
//       runtime::registry().createObject(searchdlg::SearchEngineClassId));
//   engine->setQMType(searchdlg::Contact); engine->setQMSearchField("Contact"); engine->setQMSearch("Ann");
//   engine->Load(); if (engine->CalledFrom() == "DblClick") id = engine->QMId();
//
// Name, identifier, entry identifier and account restriction are read from the process's shared
// search state, so they reflect the last window of any engine; the search field and search text
// read back what was written to this engine.

#include "common/component_database.h"
#include "common/qm_quill.h"
#include "dialogs/searchdlg/search_types.h"
#include "platform/dao/dao.h"
#include "platform/runtime/object.h"

#include <string>
#include <string_view>

namespace searchdlg {

inline constexpr std::string_view SearchEngineClassId = "QMSearchEngine.SearchEngine";

class SearchEngine : public runtime::Object {
public:
    SearchEngine();
    ~SearchEngine() override;
    std::string typeName() const override { return "SearchEngine"; }

    int QMType() const { return type_; }
    void setQMType(int type) { type_ = type; }
    int QMSearchOper() const { return oper_; }
    void setQMSearchOper(int oper) { oper_ = oper; }

    // Opens the database unless one was handed in, shows the search window modally, and once it
    // is closed sets CalledFrom. Never fails to the caller.
    void Load();

    std::string QMName() const;
    void setQMName(const std::string& name);
    std::string QMId() const;
    void setQMId(const std::string& id);
    std::string QMEntryid() const;
    void setQMEntryid(const std::string& entryId);
    std::string QMSearchField() const { return searchField_; }
    void setQMSearchField(const std::string& field);
    std::string QMSearch() const { return search_; }
    void setQMSearch(const std::string& text);
    std::string QMAccountId() const;
    void setQMAccountId(const std::string& accountId);

    // Without a handed-in database: closes the one Load opened and forgets it.
    void UnloadForms();
    // Does not by itself make IsDbPassed true.
    void setDaoDatabase(dao::DatabasePtr database);
    void setIsDbPassed(bool passed) { database_.setIsDbPassed(passed); }
    bool IsDbPassed() const { return database_.isDbPassed(); }

    // After Load: "DblClick" when the user chose a row, otherwise empty.
    const std::string& CalledFrom() const { return calledFrom_; }
    void setCalledFrom(const std::string& calledFrom) { calledFrom_ = calledFrom; }

protected:
    const runtime::MemberTable& memberTable() const override;

private:
    common::QMQuill quill_{common::Component::SearchDlg};
    common::ComponentDatabase database_{quill_};
    int type_ = Account;
    int oper_ = QMGreater;
    std::string searchField_;
    std::string search_;
    std::string calledFrom_;
};

// Registers SearchEngineClassId in runtime::registry().
void registerSearchEngineClass();

}  // namespace searchdlg
