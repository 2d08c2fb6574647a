// The three templates a start-up opens once, each with its control loaded and unloaded, so the
// first inspector the person opens is quick.
#include "addin/quill_orvak_class.h"

#include "addin/addin_state.h"
#include "addin/control_calls.h"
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
#include "platform/runtime/skip.h"
#include "platform/ui/desktop.h"

namespace addin {

using runtime::Variant;
namespace form = common::form;

// A status window shows progress through 30, 60, 90 and 100. statusMayClose stays false until the
// work is done.
void QuillOrvakClass::preloadTemplates() {
    auto& state = addInState();
    WriteComFile("Setting the three inspectors.");
    ui::desktop().setMousePointer(ui::vbHourglass);
    StatusForm status;
    status.setCaption(state.productTitle);
    state.statusMayClose = false;
    status.show();
    const std::string drive = quill_.dataDrive();
    // The database is wrapped once and passed to each control.
    const auto database = Variant(runtime::ObjectPtr(quill_.database()));

    // The activity control is added to its page at a fixed position, then loaded, displayed and
    // unloaded. The item is discarded, so nothing is saved.
    preloadTemplate(status, "Verifying activity template ....", form::ActivityControlClassId, [&] {
        auto item = application_->createItemFromTemplate(drive + std::string(form::ActivityTemplate));
        auto inspector = outlook::getInspector(item);
        auto control = inspector->modifiedFormPages()->item(form::ActivityPage)->controls()->add(form::ActivityControlClassId);
        control->move(18, 30, 534, 222);
        setControl(control, "IsDbPassed", true);
        setControl(control, "DaoDatabase", database);
        callControl(control, "Load");
        callControl(control, "Display");
        callControl(control, "Unload");
        item->close(outlook::CloseMode::Discard);
    }, 30);
    // The name picker is added to the contact template's general page and told to unload its
    // forms.
    preloadTemplate(status, "Verifying contact template ....", form::NamePickerClassId, [&] {
        auto item = application_->createItemFromTemplate(drive + std::string(form::ContactTemplate));
        auto inspector = outlook::getInspector(item);
        auto control = inspector->modifiedFormPages()->item(form::GeneralPage)->controls()->add(form::NamePickerClassId);
        control->move(90, 42, 123.75, 15.75);
        setControl(control, "QMOutlook", true);
        setControl(control, "IsDbPassed", true);
        setControl(control, "DaoDatabase", database);
        callControl(control, "unloadForms");
        item->close(outlook::CloseMode::Discard);
    }, 60);
    // The account template is created in the accounts folder. Its control already exists on the
    // page and is fetched rather than added.
    preloadTemplate(status, "Verifying account template ....", form::ContactEntryClassId, [&] {
        auto item = application_->createItemFromTemplate(drive + std::string(form::AccountTemplate), accountsFolder_);
        auto inspector = outlook::getInspector(item);
        auto control = inspector->modifiedFormPages()->item(form::GeneralPage)->controls()->item(form::ContactEntry);
        setControl(control, "IsDbPassed", true);
        setControl(control, "DaoDatabase", database);
        setControl(control, "Enabled", false);
        // The control receives the application, the namespace and the accounts folder's items.
        setControl(control, "OutlookObject", Variant(runtime::ObjectPtr(application_)));
        setControl(control, "OutlookNameSpace", Variant(runtime::ObjectPtr(namespace_)));
        setControl(control, "OutlookItemsObject", Variant(runtime::ObjectPtr(accountsFolder_->items())));
        setControl(control, "Customer", std::string());
        setControl(control, "MessageCaption", state.productTitle);
        callControl(control, "Display");
        callControl(control, "unloadForms");
        item->close(outlook::CloseMode::Discard);
    }, 90);
    WriteComFile("Finished setting the three inspectors.");
    status.setStatus("Verifying other templates ....");
    // explorer_ is first set here.
    explorer_ = application_->activeExplorer();
    explorers_.AddExpl(*this, explorer_);
    // The handler is connected only after the three template items are closed, so their inspectors
    // are not passed to NewInspector through it. Any error that escapes NewInspector is skipped.
    connections_.push_back(application_->inspectors()->NewInspector.connect(
        [this](const outlook::InspectorPtr& inspector) { runtime::skipErrors([&] { NewInspector(inspector); }); }));
    status.progress(100);
    // statusMayClose is set back before the window is unloaded.
    state.statusMayClose = true;
    status.unload();
}

// A control whose component is not installed yet leaves its template alone.
void QuillOrvakClass::preloadTemplate(StatusForm& status, std::string_view label, std::string_view classId,
                                      const std::function<void()>& step, int progress) {
    status.setStatus(std::string(label));
    if (runtime::registry().isRegistered(classId)) step();
    // Progress advances even when the step was skipped, so the bar reaches the same values either
    // way.
    status.progress(progress);
}

}  // namespace addin
