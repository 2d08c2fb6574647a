#pragma once
// QMMaster: the master lists of QMCONTROL ("Status", "Appointment", "Currency", "Expense") in a modal
// window where the user adds and renames entries. The caller sets QMType and calls Load, which
// returns when the window closes; the caller then reads its list again.

#include "common/component_database.h"
#include "common/qm_quill.h"
#include "platform/dao/dao.h"
#include "platform/runtime/object.h"
#include "platform/runtime/variant.h"

#include <string>
#include <string_view>

namespace masterdlg {

inline constexpr std::string_view MasterClassId = "QMMasterDll.QMMaster";

// eQMType
inline constexpr int QMStatus = 0;
inline constexpr int QMAppointment = 1;
inline constexpr int QMCurrency = 2;
inline constexpr int QMExpense = 3;

// The list's name in QMCONTROL's TYPE; empty for a type that names none.
std::string listName(int type);

class QMMaster : public runtime::Object {
public:
    QMMaster();
    ~QMMaster() override;
    std::string typeName() const override { return "QMMaster"; }

    int QMType() const { return type_; }
    void setQMType(int type) { type_ = type; }
    // Shows the window modally; always Empty. Never fails to the caller.
    runtime::Variant Load();
    void setIsDbPassed(bool passed) { database_.setIsDbPassed(passed); }
    void setDaoDatabase(dao::DatabasePtr database) { database_.setDaoDatabase(std::move(database)); }
    // Closes the component's own database; a handed-in one stays open.
    void UnloadForms();

protected:
    const runtime::MemberTable& memberTable() const override;

private:
    common::QMQuill quill_{common::Component::MasterDlg};
    common::ComponentDatabase database_{quill_};
    int type_ = QMStatus;
};

// Registers MasterClassId in runtime::registry().
void registerMasterClass();

}  // namespace masterdlg
