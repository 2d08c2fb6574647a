#pragma once
// The DaoDatabase / IsDbPassed pattern every component that reads the database embeds: a caller
// may hand in its open database, which the component then uses and never closes; otherwise the
// component opens its own through its QMQuill when loaded and closes it when unloaded.
//
//   class SearchEngine { common::QMQuill quill_{Component::SearchDlg};
//                        common::ComponentDatabase database_{quill_}; ... };
//
// It refers to the component's QMQuill, so it is declared after it (and so destroyed before it).

#include "common/qm_quill.h"
#include "platform/dao/dao.h"

namespace common {

class ComponentDatabase {
public:
    explicit ComponentDatabase(QMQuill& quill) : quill_(quill) {}
    ~ComponentDatabase() { unload(); }
    ComponentDatabase(const ComponentDatabase&) = delete;
    ComponentDatabase& operator=(const ComponentDatabase&) = delete;

    // DaoDatabase: the caller's open database becomes the component's; IsDbPassed turns true.
    void setDaoDatabase(dao::DatabasePtr database);
    // IsDbPassed: whether the database was handed in.
    bool isDbPassed() const { return passed_; }
    void setIsDbPassed(bool passed) { passed_ = passed; }

    // On Load or Display: with a handed-in database only the configuration is read (for the
    // drives); otherwise the component opens its own. Returns the configuration-usable flag.
    bool load();
    // On unload: a database the component opened itself is closed and dropped; a handed-in one
    // is left alone.
    void unload();

    const dao::DatabasePtr& database() const { return quill_.database(); }

private:
    QMQuill& quill_;
    bool passed_ = false;
    bool openedHere_ = false;
};

}  // namespace common
