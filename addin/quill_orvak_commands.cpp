// The commands of the menu entries and the toolbar.
#include "addin/quill_orvak_class.h"

#include "addin/addin_state.h"
#include "addin/new_mail.h"
#include "addin/startup_forms.h"

#include "common/directories.h"
#include "common/form_names.h"
#include "platform/outlook/item.h"
#include "platform/outlook/session/inspector.h"
#include "platform/runtime/registry.h"
#include "platform/runtime/skip.h"
#include "platform/ui/desktop.h"
#include "platform/ui/message_box.h"
#include "platform/win/program.h"

#include <vector>

namespace addin {

using runtime::skipErrors;
using runtime::Variant;

// Wires the add-in's menu entries and toolbar buttons to member commands and carries each one out.
// The commands synchronise through a registered component, start helper programs from the data
// drive, show the About form and open new items from templates. A null button is skipped. Each
// click runs its command with errors swallowed and then cancels the host's default action. Flags
// in the shared add-in state record where an item came from, or that a synchronisation or a mail
// pass is running.
void QuillOrvakClass::connectCommands() {
    auto on = [this](const outlook::CommandBarControlPtr& button, void (QuillOrvakClass::*command)()) {
        if (!button) return;
        // The connection is kept in connections_ so the handler stays connected. cancelDefault is
        // set even when the command failed, so the host's own action never follows a click.
        connections_.push_back(button->Click.connect([this, command](const outlook::CommandBarControlPtr&, bool& cancelDefault) {
            skipErrors([&] { (this->*command)(); });
            cancelDefault = true;
        }));
    };
    on(menuEntries_.synchronize, &QuillOrvakClass::synchronise);
    on(menuEntries_.associateDocument, &QuillOrvakClass::associateDocuments);
    on(menuEntries_.help, &QuillOrvakClass::help);
    on(menuEntries_.about, &QuillOrvakClass::about);
    on(buttons_.showTaskOnCal, &QuillOrvakClass::newTask);
    on(buttons_.createAccount, &QuillOrvakClass::newAccount);
    on(buttons_.createContact, &QuillOrvakClass::newContact);
    on(buttons_.createAppointment, &QuillOrvakClass::newAppointment);
    on(buttons_.callNewMail, &QuillOrvakClass::processMails);
}

void QuillOrvakClass::synchronise() {
    auto& state = addInState();
    // While this flag is set, processMails and the folder ItemAdd handlers do nothing.
    state.synchronisingNow = true;
    // Clear resets the flag in its destructor, so it drops back to false even when creating or
    // invoking the component throws.
    struct Clear {
        ~Clear() { addInState().synchronisingNow = false; }
    } clear;
    auto synchroniser = runtime::registry().createObject(SynchroniserClassId);
    synchroniser->setProperty("sMessageCaption", state.productTitle);
    std::vector<Variant> none;
    // Display and then CloseUp are invoked in this order, both with no arguments.
    synchroniser->invoke("Display", none);
    synchroniser->invoke("CloseUp", none);
}

void QuillOrvakClass::associateDocuments() {
    win::startProgram(common::hostPath(quill_.dataDrive() + "\\associate.exe"));
}

void QuillOrvakClass::help() {
    win::startProgram(common::hostPath(quill_.dataDrive() + "\\HTML\\QMhelp.htm"), {"1"});
}

void QuillOrvakClass::about() { AboutForm(addInState().productTitle).show(ui::vbModal); }

void QuillOrvakClass::newTask() {
    // Set before the task item is created and displayed.
    addInState().taskFromToolbar = true;
    outlook::display(application_->createItem(outlook::ItemType::Task));
}

void QuillOrvakClass::openFromTemplate(std::string_view file, const outlook::FolderPtr& folder, bool& mark) {
    // The mark is set before the item is created and stays true even when creation fails. The
    // pointer is reset afterwards because skipErrors absorbs any failure.
    ui::desktop().setMousePointer(ui::vbHourglass);
    mark = true;
    skipErrors([&] { outlook::display(application_->createItemFromTemplate(quill_.dataDrive() + std::string(file), folder)); });
    ui::desktop().setMousePointer(ui::vbDefault);
}

void QuillOrvakClass::newAccount() {
    openFromTemplate(common::form::AccountTemplate, accountsFolder_, addInState().createAccountMark);
}

void QuillOrvakClass::newContact() {
    // Contacts and appointments pass a null folder, unlike accounts, which go into
    // accountsFolder_.
    openFromTemplate(common::form::ContactTemplate, nullptr, addInState().createContactMark);
}

void QuillOrvakClass::newAppointment() {
    openFromTemplate(common::form::ActivityTemplate, nullptr, addInState().createActivityMark);
}

void QuillOrvakClass::processMails() {
    auto& state = addInState();
    // Nothing happens while a synchronisation or another mail pass runs; otherwise the button
    // origin is recorded before the pass starts.
    if (state.synchronisingNow || state.newMailRunning) return;
    state.mailRunFromButton = true;
    runMailPass(application_, quill_, MailPass::Command);
}

}  // namespace addin
