/*
 * Offers the "Create opportunity" window as a registry object: Load prepares the component's
 * database, handed in or its own, then shows the window modally with the given account name and
 * id.
 */
#include "dialogs/opportunitydlg/qm_oppr.h"

#include "common/harmless_failures.h"
#include "dialogs/opportunitydlg/opportunity_form.h"
#include "platform/runtime/members.h"
#include "platform/runtime/registry.h"

#include <memory>

namespace opportunitydlg {

QMOppr::QMOppr() = default;

QMOppr::~QMOppr() = default;

void QMOppr::Load() {
    common::endQuietly([this] {
        common::passHarmless([this] { database_.load(); });
        FrmQMOpportunity window(name_, id_, quill_.database());
        window.show(ui::vbModal);
    });
}

void QMOppr::UnloadForms() {
    // A handed-in database is left open; the tests check this after each window.
    if (database_.isDbPassed()) return;
    runtime::skipErrors([this] { database_.unload(); });
}

// Callers set QMID and QMName by these names to fix the window's account.
const runtime::MemberTable& QMOppr::memberTable() const {
    static const runtime::MemberTable table =
        runtime::Members<QMOppr>()
            .method("Load", &QMOppr::Load)
            .property("QMName", &QMOppr::QMName, &QMOppr::setQMName)
            .property("QMID", &QMOppr::QMID, &QMOppr::setQMID)
            .property("DaoDatabase", [](QMOppr& o) { return runtime::ObjectPtr(o.quill_.database()); },
                      &QMOppr::setDaoDatabase)
            .property("IsDbPassed", [](QMOppr& o) { return o.database_.isDbPassed(); }, &QMOppr::setIsDbPassed)
            .method("UnloadForms", &QMOppr::UnloadForms);
    return table;
}

void registerOpportunityClass() {
    runtime::registry().registerClass(OpportunityClassId, [] { return std::make_shared<QMOppr>(); });
}

}  // namespace opportunitydlg
