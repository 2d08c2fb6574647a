// The optional backup of the person's contacts before the contact pass replaces them: a copy of the
// Contacts folder, made by way of a scratch folder in the mailbox root, as ContactsBackup inside
// Contacts. What the backup itself puts in Deleted Items it takes out again; nothing else there.

#include "platform/outlook/folder.h"
#include "platform/outlook/items.h"
#include "platform/runtime/text.h"
#include "platform/ui/buttons.h"
#include "platform/ui/message_box.h"
#include "sync/sync_window.h"

#include <vector>

namespace mailsync {

namespace {

// Shown by failed when the window's offline mark is set, in place of the usual one-line error.
constexpr const char* OfflineMessage =
    "Microsoft outlook has not been configured to allow working in offline mode.  Please check the offline "
    "settings and then try this option.";
// The name given to the copy once it sits inside Contacts; lookups compare against its upper-case
// form "CONTACTSBACKUP".
constexpr const char* BackupFolderName = "ContactsBackup";
// Created under the mailbox root to hold the first copy; a folder left over with this name is
// removed before a new one is made.
constexpr const char* ScratchFolderName = "TempFolder";

// The error's description and number in the log's " ErrDesc(...) : ErrNo(...)" form, logged as a
// line after a summary.
std::string errorTail(const runtime::RuntimeError& error) {
    return " ErrDesc(" + error.description() + ") : ErrNo(" + std::to_string(error.number()) + ")";
}

// upperName must already be upper case, since only the child's name is upper-cased. The collection
// is indexed from 1 to count(); the first match is returned, and null when no direct child
// matches.
outlook::FolderPtr subfolder(const outlook::Folder& parent, std::string_view upperName) {
    const auto folders = parent.folders();
    for (std::size_t i = 1; i <= folders->count(); ++i) {
        auto folder = folders->item(i);
        if (runtime::ucase(folder->name()) == upperName) return folder;
    }
    return nullptr;
}

// Cancel stays disabled while the backup runs, and comes back however it ends.
class BackupGuard {
public:
    // Cancel is disabled and backupCheck set together; the destructor undoes both, so an exception
    // leaving the guarded scope still restores them.
    explicit BackupGuard(SyncWindow& window) : window_(window) {
        window_.cancelButton.setEnabled(false);
        window_.backupCheck = true;
    }
    ~BackupGuard() {
        window_.cancelButton.setEnabled(true);
        window_.backupCheck = false;
    }
    BackupGuard(const BackupGuard&) = delete;
    BackupGuard& operator=(const BackupGuard&) = delete;

private:
    SyncWindow& window_;
};

// In the offline case the mark is cleared, so the message is shown only once, and the summary and
// error tail are logged; otherwise a single error line. Either way the window is marked unusable.
void failed(SyncWindow& window, std::string_view procedure, const runtime::RuntimeError& error) {
    if (window.offlineMark) {
        window.offlineMark = false;
        window.ask(OfflineMessage, ui::vbInformation);
        window.log("Error : procedure : " + std::string(procedure) +
                   " : Skipped as working in offline mode with no permission to access default outlook folders");
        window.log(errorTail(error));
    } else {
        window.log("Error : procedure : " + std::string(procedure) + " : ErrDesc(" + error.description() +
                   ") : ErrNo(" + std::to_string(error.number()) + ")");
    }
    window.setUsable(false);
}

void logFound(SyncWindow& window) {
    window.log("Procedure : CreateBkFolder : Already a ContactsBackup folder is found in Default contacts folder");
    window.log("Skipped creation of ContactsBackup folder");
}

}  // namespace

// Reports whether Contacts already holds a ContactsBackup folder; an error is logged under
// CreateBkFolder and reported as not found.
bool backupFolderExists(SyncWindow& window) {
    BackupGuard guard(window);
    bool found = false;
    window.log("Start :  Procedure : ChkBkFolder");
    try {
        const auto contacts = window.defaultFolder(10);
        if (subfolder(*contacts, "CONTACTSBACKUP")) {
            logFound(window);
            found = true;
        }
    } catch (const runtime::RuntimeError& error) {
        failed(window, "CreateBkFolder", error);
    }
    window.log("End :  Procedure : ChkBkFolder");
    return found;
}

// False only in the offline case, which has shown its own message; a failure otherwise clears the
// usable flag.
bool backupContacts(SyncWindow& window) {
    // Read from the offline mark only when the outer handler runs; it decides the return value.
    bool offline = false;
    bool cancelled = false;
    {
        BackupGuard guard(window);
        // Folders this run removed; removing sends them to Deleted Items, and removing each one
        // again at the end takes it out of there.
        std::vector<outlook::FolderPtr> deletedByUs;
        try {
            // Runs once, and again only when the copy fails with a negative error number and the
            // person chooses not to stop; every other path ends with break or with again still
            // false.
            for (bool again = true; again;) {
                again = false;
                window.log("Start :  Procedure : CreateBkFolder");
                window.progress(0);
                window.phase("Creating a backup of the existing contacts...");
                const auto contacts = window.defaultFolder(10);
                const auto root = contacts->parent();
                window.progress(10);
                if (subfolder(*contacts, "CONTACTSBACKUP")) {
                    logFound(window);
                    break;
                }
                window.progress(20);
                if (auto scratch = subfolder(*root, "TEMPFOLDER")) {
                    scratch->remove();
                    deletedByUs.push_back(scratch);
                }
                auto scratch = root->folders()->add(ScratchFolderName);
                window.progress(30);
                outlook::FolderPtr copy;
                try {
                    copy = contacts->copyTo(scratch);
                } catch (const runtime::RuntimeError& error) {
                    // Only a negative error number is treated as a copy the person may retry or
                    // cancel; anything else goes to the outer handler.
                    if (error.number() >= 0) throw;
                    if (window.askToStop()) {
                        window.log("User skipped the synchronisation routine (for Contacts and Mails)");
                        cancelled = true;
                    } else {
                        again = true;
                        continue;
                    }
                }
                // On cancel the scratch folder is removed and recorded for cleanup, and backupMade
                // stays false.
                if (cancelled) {
                    window.log("Error : Procedure : CreateBkFolder : Either User took a cancel while creating a "
                               "backup of contacts/or copying failed ");
                    scratch->remove();
                    deletedByUs.push_back(scratch);
                } else {
                    window.progress(70);
                    if (!copy) {
                        window.log("Error : Procedure : CreateBkFolder : ContactsBackup Folder did not get created properly ");
                        window.setUsable(false);
                        break;
                    }
                    // The copy in the scratch folder is copied again into Contacts, renamed, and
                    // the scratch copy is removed.
                    auto backup = copy->copyTo(contacts);
                    if (!backup) {
                        window.log("Error : Procedure : CreateBkFolder : ContactsBackup Folder could not be moved ");
                        window.setUsable(false);
                        break;
                    }
                    backup->setName(BackupFolderName);
                    window.progress(90);
                    copy->remove();
                    deletedByUs.push_back(copy);
                    // Counted complete only when both counts match; for example 250 against 250
                    // sets backupMade, while 249 against 250 clears the usable flag.
                    if (backup->items()->count() == contacts->items()->count()) {
                        window.log("Procedure : CreateBkFolder : All the items were backed up ");
                        window.backupMade = true;
                    } else {
                        window.log("Error : Procedure : CreateBkFolder : All the items were not backed up ");
                        window.setUsable(false);
                        break;
                    }
                }
                // Out of Deleted Items again: only what the backup itself put there.
                try {
                    // The first failure stops the remaining removals and is only logged, so the
                    // backup result stands.
                    for (const auto& folder : deletedByUs) folder->remove();
                } catch (const runtime::RuntimeError& error) {
                    window.log("Error : procedure : CreateBkFolder : Skipped as cleaning up of Deleted Items folder as :");
                    window.log(errorTail(error));
                }
                window.progress(100);
            }
        } catch (const runtime::RuntimeError& error) {
            // Read before failed, which clears the offline mark.
            offline = window.offlineMark;
            failed(window, "CreateBkFolder", error);
        }
        // Runs however the loop ended, while the guard still holds.
        window.itemCounter("");
        window.progress(100);
        window.log("End :  Procedure : CreateBkFolder");
    }
    // Called after the guard's scope closes, so Cancel is enabled again and backupCheck false
    // before the run is closed.
    if (cancelled) window.closeRun();
    // A cancel or any non-offline failure still returns true; callers see the failure through the
    // usable flag.
    return !offline;
}

}  // namespace mailsync
