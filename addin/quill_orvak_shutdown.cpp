// The orderly end of a session: what start-up added is taken away again, each part on its own.
#include "addin/quill_orvak_class.h"

#include "addin/addin_state.h"

#include "platform/outlook/session/command_bars.h"
#include "platform/outlook/session/explorer.h"
#include "platform/runtime/skip.h"

namespace addin {

using runtime::skipErrors;

// Each part is undone in its own skipErrors, so one failure does not stop the rest. releaseAll
// comes last because the earlier steps still need application_.
void QuillOrvakClass::Close_All() {
    if (!application_) return;
    skipErrors([&] { removeShortcut(AccountsFolderName); });
    skipErrors([&] { removeShortcut(HomeShortcutName); });
    skipErrors([&] {
        // If the explorer was left on something other than a folder, it is put back on the
        // contacts folder.
        if (addInState().explorerOnNonFolder && explorer_) explorer_->setCurrentFolder(contactsFolder_);
    });
    skipErrors([&] { application_->outlookBar()->setVisible(true); });
    skipErrors([&] { removeCommands(*application_->commandBars(), menuEntries_); });
    inspectors_.deleteClosed();
    inspectors_.clear();
    skipErrors([&] { quill_.closeDatabase(); });
    releaseAll();
}

// Removes the shortcuts and the toolbar found by its name, but keeps the held objects, unlike
// Close_All.
void QuillOrvakClass::removeCommandsAndShortcuts() {
    if (!application_) return;
    skipErrors([&] { removeShortcut(AccountsFolderName); });
    skipErrors([&] { removeShortcut(HomeShortcutName); });
    skipErrors([&] { application_->commandBars()->item(runtime::CollectionIndex(std::string(ToolbarName)))->remove(); });
}

// main is cleared only when it points at this object. Event connections are dropped before the
// objects their handlers use are reset.
void QuillOrvakClass::releaseAll() {
    if (addInState().main == this) addInState().main = nullptr;
    connections_.clear();
    explorers_.clear();
    addInState().folderEventsHooked = false;
    templateItems_.clear();
    menuEntries_ = {};
    buttons_ = {};
    explorer_.reset();
    accountsFolder_.reset();
    contactsFolder_.reset();
    namespace_.reset();
    application_.reset();
}

}  // namespace addin
