/*
 * The qm outlook actions as one table: each row gives an action's name, its usage line, its help
 * text, how many positional words it takes, the options it accepts and the function that runs it.
 * The command parser in outlook_command.cpp looks rows up by name, and its help footer prints
 * every row's usage and help in the order written here, so the order of rows is the order people
 * read them.
 */
#include "apps/qm/outlook_actions.h"

namespace qm {

// The vector is a function-local static, built on the first call and kept for the rest of the
// process, so a pointer to one of its rows (as PlannedAction holds) stays valid while the actions
// run.
const std::vector<OutlookAction>& outlookActions() {
    // Each row reads {name, usage, help, positional count, options, run}, and each option reads
    // {name, takesValue, required}. For example, "send" takes no positionals, requires --to and
    // --subject with values and accepts --cc, --body and --attach, each of which may be repeated.
    // "deliver" takes one PATH and a flag, --allow-duplicates, that must not be given a value.
    // Lookup by name returns the first row that matches, so a second row with a name already used
    // would never be chosen.
    static const std::vector<OutlookAction> actions{
        {"attach", "attach FILE", "Attach the file to the item in the window in front", 1, {}, attachFile},
        {"buttons", "buttons [--json]",
         "List the buttons and menu entries the main window shows now, with their bar and whether they are enabled",
         0, {{"--json", false, false}}, buttons},
        {"click", "click CAPTION", "Press a button or menu entry of the main window, found by caption (& ignored)", 1,
         {}, click},
        {"deliver", "deliver PATH [--allow-duplicates]",
         "The mail of a message file, mbox or maildir arrives in the Inbox; a message whose Message-ID the Inbox "
         "holds already is passed over unless --allow-duplicates",
         1, {{"--allow-duplicates", false, false}}, deliver},
        {"close", "close", "Close the window in front with its close box (a question about unsaved changes may follow)",
         0, {}, closeWindow},
        {"close-window", "close-window", "Close the main window in front when another one is open", 0, {},
         closeMainWindow},
        {"delete", "delete",
         "Delete the item selected in the main window (a question of the system is answered by --yes, --answer or "
         "at the terminal); from Deleted Items it goes for good",
         0, {}, deleteSelected},
        {"edit", "edit FIELD=VALUE",
         "Edit a column of the item selected in the main window, as in a table view: an item property or a user "
         "property (Account Code, ...); the row is saved as it is left",
         1, {}, editColumn},
        {"folder", "folder NAME", "Show a folder (name or path) or an Outlook Bar shortcut in the main window", 1, {},
         showFolder},
        {"move", "move FOLDER", "Drag the item selected in the main window onto the folder (name or path)", 1, {},
         moveSelected},
        {"link", "link NAME",
         "Link a contact (of Contacts) or an account (of Quillmark Accounts) by name to the item in the window in "
         "front, as a task's or appointment's Contacts box does",
         1, {}, linkItem},
        {"new", "new account|contact|activity|task|note",
         "Open a new account, contact, activity or task form with the add-in's toolbar button (a task so made asks "
         "for its start and duration when saved and is shown on the calendar), or a new note; a note's save opens "
         "Note Attachment (--answer \"Note Attachment=Do not attach\", or qm note add)",
         1, {}, newItem},
        {"new-window", "new-window", "Open another main window on the folder the one in front shows", 0, {},
         newMainWindow},
        {"open", "open FOLDER NAME", "Open the item of the folder with that name (FileAs or full name) or subject", 2,
         {}, openItem},
        {"press", "press CAPTION",
         "Press a button of the window in front (Save, Save and Close, Close, a custom action); a save the system "
         "refuses ends the session with its message",
         1, {}, pressButton},
        {"process-mails", "process-mails", "Record the Inbox's unread mail and the mail marked for later (the toolbar's Process Mails); mail "
         "read before, and the other folders, come in with synchronise", 0, {}, processMails},
        {"restore", "restore",
         "Move the item selected in Deleted Items back where it belongs (accounts to Quillmark Accounts, contacts to "
         "Contacts, appointments to Calendar, ...)",
         0, {}, restoreSelected},
        {"select", "select NAME", "Select the item of the main window's folder by its name (FileAs, full name) or subject",
         1, {}, selectItem},
        {"send",
         "send --to ADDR[,ADDR...] [--cc ADDR...] --subject TEXT [--body TEXT] [--attach FILE]...",
         "Write a new mail and send it; a name of a distribution list goes to the list",
         0,
         {{"--to", true, true}, {"--cc", true, false}, {"--subject", true, true}, {"--body", true, false},
          {"--attach", true, false}},
         send},
        {"set", "set FIELD=VALUE",
         "Type into a field of the window in front: an item property (FileAs, FirstName, Email1Address, ...) or a "
         "control of its pages (QMName1, the account picker), which is then left",
         1, {}, setField},
        {"synchronise", "synchronise", "Bring the mail and contacts of the mail client into the database (File menu)", 0,
         {}, synchronise},
        {"wait", "wait", "Let the events waiting in the client run", 0, {}, wait},
    };
    return actions;
}

}  // namespace qm
