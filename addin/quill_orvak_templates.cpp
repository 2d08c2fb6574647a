// The three templates a start-up opens once, each with its control loaded and unloaded, so the
// first inspector the person opens is quick.
#include "addin/quill_orvak_class.h"

#include "addin/addin_state.h"
#include "addin/startup_forms.h"
#include "common/form_names.h"

#include "platform/outlook/folder.h"
#include "platform/outlook/item.h"
#include "platform/outlook/items.h"
#include "platform/outlook/namespace.h"
#include "platform/outlook/session/explorer.h"
#include "platform/outlook/session/form_pages.h"
#include "platform/outlook/session/inspector.h"
#include "platform/runtime/registry.h"
#include "platform/ui/desktop.h"

#include <vector>

namespace addin {

using runtime::Variant;
namespace form = common::form;

namespace {

void setProperty(const outlook::PageControlPtr& control, std::string_view name, const Variant& value) {
    control->setProperty(name, value);
}

void call(const outlook::PageControlPtr& control, std::string_view method) {
    std::vector<Variant> none;
    control->invoke(method, none);
}

}  // namespace

void QuillOrvakClass::preloadTemplates() {
    auto& state = addInState();
    WriteComFile("Setting the three inspectors.");
    ui::desktop().setMousePointer(ui::vbHourglass);
    StatusForm status;
    status.setCaption(state.productTitle);
    state.statusMayClose = false;
    status.show();
    const std::string drive = quill_.dataDrive();
    const auto database = Variant(runtime::ObjectPtr(quill_.database()));

    preloadTemplate(status, "Verifying activity template ....", form::ActivityControlClassId, [&] {
        auto item = application_->createItemFromTemplate(drive + std::string(form::ActivityTemplate));
        auto inspector = outlook::getInspector(item);
        auto control = inspector->modifiedFormPages()->item(form::ActivityPage)->controls()->add(form::ActivityControlClassId);
        control->move(18, 30, 534, 222);
        setProperty(control, "IsDbPassed", true);
        setProperty(control, "DaoDatabase", database);
        call(control, "Load");
        call(control, "Display");
        call(control, "Unload");
        item->close(outlook::CloseMode::Discard);
    }, 30);
    preloadTemplate(status, "Verifying contact template ....", form::NamePickerClassId, [&] {
        auto item = application_->createItemFromTemplate(drive + std::string(form::ContactTemplate));
        auto inspector = outlook::getInspector(item);
        auto control = inspector->modifiedFormPages()->item(form::GeneralPage)->controls()->add(form::NamePickerClassId);
        control->move(90, 42, 123.75, 15.75);
        setProperty(control, "QMOutlook", true);
        setProperty(control, "IsDbPassed", true);
        setProperty(control, "DaoDatabase", database);
        call(control, "unloadForms");
        item->close(outlook::CloseMode::Discard);
    }, 60);
    preloadTemplate(status, "Verifying account template ....", form::ContactEntryClassId, [&] {
        auto item = application_->createItemFromTemplate(drive + std::string(form::AccountTemplate), accountsFolder_);
        auto inspector = outlook::getInspector(item);
        auto control = inspector->modifiedFormPages()->item(form::GeneralPage)->controls()->item(form::ContactEntry);
        setProperty(control, "IsDbPassed", true);
        setProperty(control, "DaoDatabase", database);
        setProperty(control, "Enabled", false);
        setProperty(control, "OutlookObject", Variant(runtime::ObjectPtr(application_)));
        setProperty(control, "OutlookNameSpace", Variant(runtime::ObjectPtr(namespace_)));
        setProperty(control, "OutlookItemsObject", Variant(runtime::ObjectPtr(accountsFolder_->items())));
        setProperty(control, "Customer", std::string());
        setProperty(control, "MessageCaption", state.productTitle);
        call(control, "Display");
        call(control, "unloadForms");
        item->close(outlook::CloseMode::Discard);
    }, 90);
    WriteComFile("Finished setting the three inspectors.");
    status.setStatus("Verifying other templates ....");
    explorer_ = application_->activeExplorer();
    status.progress(100);
    state.statusMayClose = true;
    status.unload();
}

// A control whose component is not installed yet leaves its template alone.
void QuillOrvakClass::preloadTemplate(StatusForm& status, std::string_view label, std::string_view classId,
                                      const std::function<void()>& step, int progress) {
    status.setStatus(std::string(label));
    if (runtime::registry().isRegistered(classId)) step();
    status.progress(progress);
}

}  // namespace addin
