/*
 * Exposes the master-list window as a registered runtime object. The caller sets QMType, may hand
 * in a database through IsDbPassed and DaoDatabase, calls Load, then calls UnloadForms. The member
 * table maps those script names to the methods, and registerMasterClass makes the class creatable
 * by MasterClassId.
 */
#include "dialogs/masterdlg/qm_master.h"

#include "common/harmless_failures.h"
#include "dialogs/masterdlg/master_form.h"
#include "platform/runtime/members.h"
#include "platform/runtime/registry.h"

#include <memory>

namespace masterdlg {

// A type outside the four gives an empty name, and the window then has no title.
std::string listName(int type) {
    switch (type) {
        case QMStatus: return "Status";
        case QMAppointment: return "Appointment";
        case QMCurrency: return "Currency";
        case QMExpense: return "Expense";
        default: return {};
    }
}

QMMaster::QMMaster() = default;

QMMaster::~QMMaster() = default;

// database_.load() runs first so quill_ can supply the database, and a harmless failure there
// still lets the window open. The window lives on this frame, so Load returns only once the modal
// window closes.
runtime::Variant QMMaster::Load() {
    common::endQuietly([this] {
        const std::string list = listName(type_);
        common::passHarmless([this] { database_.load(); });
        FrmQMMaster window(list, quill_.database());
        window.show(ui::vbModal);
    });
    return {};
}

void QMMaster::UnloadForms() {
    if (database_.isDbPassed()) return;
    runtime::skipErrors([this] { database_.unload(); });
}

const runtime::MemberTable& QMMaster::memberTable() const {
    static const runtime::MemberTable table =
        runtime::Members<QMMaster>()
            .property("QMType", &QMMaster::QMType, &QMMaster::setQMType)
            .method("Load", &QMMaster::Load)
            .property("IsDbPassed", [](QMMaster& m) { return m.database_.isDbPassed(); }, &QMMaster::setIsDbPassed)
            .property("DaoDatabase", [](QMMaster& m) { return runtime::ObjectPtr(m.quill_.database()); },
                      &QMMaster::setDaoDatabase)
            .method("UnloadForms", &QMMaster::UnloadForms);
    return table;
}

void registerMasterClass() {
    runtime::registry().registerClass(MasterClassId, [] { return std::make_shared<QMMaster>(); });
}

}  // namespace masterdlg
