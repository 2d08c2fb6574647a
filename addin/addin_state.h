#pragma once
// What the add-in's handlers share across the process: the flags that make handlers stand aside
// while a modal window pumps events, and the values start-up settles. One per process.

#include "addin/mail_pass_tally.h"

#include "platform/runtime/variant.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace outlook {
class Explorer;
}

namespace addin {

class QuillOrvakClass;

// Which new-mail pass runs: the one after NewMail (and at start-up) or the toolbar's.
enum class MailPass { Arrival, Command };

struct AddInState {
    std::string productTitle = "Quillmark";
    std::string progId;
    std::string profileUser;
    std::string salespersonCode;
    std::string salespersonName;
    std::string dateFormat;
    std::string startupCode;

    bool synchronisingNow = false;
    bool newMailRunning = false;
    // While a mail is being sent no new-mail pass starts.
    bool sending = false;
    // Set as a pass or a send starts; the conflict message shows only while it stays set.
    bool conflictMessageAllowed = false;
    // Items met in conflict during the pass.
    int conflictCount = 0;
    bool statusWindowLoaded = false;
    bool statusMayClose = false;
    // After start-up every arrival pass only marks new mail for later.
    bool deferArrivals = false;
    bool explorerOnNonFolder = false;
    bool mailRunFromButton = false;
    bool taskFromToolbar = false;
    // A task's calendar entry is being opened: its window gives way to the task's (TaskOnCalendarPending).
    bool taskOnCalendarPending = false;
    bool createAccountMark = false;
    bool createContactMark = false;
    bool createActivityMark = false;
    // The add-in is opening one of its templates in place of the item the person asked for.
    bool templateItemPending = false;
    // The start of the plain appointment the activity template replaces (PendingStart).
    std::optional<runtime::DateValue> pendingStart;
    // A control made "\CallContact.txt": the contact being created is the control's.
    bool contactByControl = false;
    // The key of the registered inspector that item events act in (CurrentInspectorKey).
    std::string currentInspectorKey;
    // Raised by a selection change in the main window, lowered when an inspector opens or is
    // activated: the selected item's events act only while the folder view is in use.
    bool accountSelectionActive = false;
    bool contactSelectionActive = false;
    bool appointmentSelectionActive = false;
    // The folder events of the main window are heard once per session, from its first Activate.
    bool folderEventsHooked = false;
    // A handler deletes an item it dropped: Deleted Items lets it go for good without a question.
    bool deleteSilently = false;
    // The codes of the item selected in the main window, for the other handlers.
    std::string currentAccountCode, currentContactCode, currentActivityCode;
    // The entry identifier of the note selected last, as it was in its folder.
    std::string selectedNoteEntryId;
    // The watched main window whose selection changed last.
    std::weak_ptr<outlook::Explorer> activeExplorer;
    // The account saved last (a contact made from a control starts with it).
    std::string lastAccountCode;
    std::string lastAccountName;
    // The items the folders' ItemAdd made themselves, which must not be taken for dropped ones.
    std::string lastAccountCreatedHere;
    std::string lastContactCreatedHere;
    // The add-in's main object while it is started, for whoever calls its public operations.
    QuillOrvakClass* main = nullptr;
    // What the last new-mail pass did, by outcome, for whoever pressed Process Mails.
    MailPassTally lastPass;
};

AddInState& addInState();

}  // namespace addin
