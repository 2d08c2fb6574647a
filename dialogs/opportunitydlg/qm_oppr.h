#pragma once
// QMOppr: the window "Create opportunity", in which the user enters a sales opportunity of an
// account (name, probability, value, currency type, notes); OK adds one row to QMOPPORTUNITY. The
// caller gives the account (QMID, QMName) and calls Load, which returns when the window closes.

#include "common/component_database.h"
#include "common/qm_quill.h"
#include "platform/dao/dao.h"
#include "platform/runtime/object.h"

#include <string>
#include <string_view>

namespace opportunitydlg {

inline constexpr std::string_view OpportunityClassId = "QMOpportunity.QMOppr";

class QMOppr : public runtime::Object {
public:
    QMOppr();
    ~QMOppr() override;
    std::string typeName() const override { return "QMOppr"; }

    // Shows the window modally. Never fails to the caller.
    void Load();
    const std::string& QMName() const { return name_; }
    void setQMName(const std::string& name) { name_ = name; }
    const std::string& QMID() const { return id_; }
    void setQMID(const std::string& id) { id_ = id; }
    void setDaoDatabase(dao::DatabasePtr database) { database_.setDaoDatabase(std::move(database)); }
    void setIsDbPassed(bool passed) { database_.setIsDbPassed(passed); }
    // Closes the component's own database; a handed-in one stays open.
    void UnloadForms();

protected:
    const runtime::MemberTable& memberTable() const override;

private:
    common::QMQuill quill_{common::Component::OpportunityDlg};
    common::ComponentDatabase database_{quill_};
    std::string name_, id_;
};

// Registers OpportunityClassId in runtime::registry().
void registerOpportunityClass();

}  // namespace opportunitydlg
