// qm note: a note written in a note window of a mail session, whose save opens Note Attachment,
// where it is tied to the account or contact found as the window's name picker finds it. Listed
// from the notes and their history rows.

#include "apps/qm/commands.h"
#include "apps/qm/directory_listing.h"
#include "apps/qm/mail_session.h"
#include "apps/qm/printable/printable.h"
#include "apps/qm/required_installation.h"
#include "apps/qm/search_window_users.h"
#include "apps/qm/task_note_windows.h"
#include "apps/qm/terminal_answers.h"

#include "controls/namectl/qm_name.h"
#include "db/sql_text.h"
#include "dialogs/searchdlg/search_engine.h"
#include "platform/outlook/item.h"
#include "platform/outlook/session/inspector.h"
#include "platform/runtime/text.h"
#include "platform/ui/desktop.h"
#include "platform/ui/terminal_user.h"
#include "platform/win/installation.h"

#include <iostream>
#include <memory>

#include <unistd.h>

namespace qm {

namespace {

// The note's text and the name it is tied to; the mail session request carries --yes and the
// answers.
struct NoteRequest {
    MailSessionRequest session;
    std::string text, account, contact;
    bool json = false;
};

void runAdd(const NoteRequest& request, const GlobalOptions& options) {
    // Both empty and both given compare equal, so exactly one of --account and --contact must be
    // set.
    if (request.account.empty() == request.contact.empty()) {
        throw CLI::ValidationError("--account/--contact", "give the account or the contact the note is about, one of them");
    }
    const NoteOwner owner{.contact = !request.contact.empty(),
                          .name = request.contact.empty() ? request.account : request.contact};
    inMailSession(options, request.session, [&](OutlookActionContext& session) {
        // The note is composed and its body typed before the actor takes over, as the attachment
        // window opens only on save.
        auto window = session.user.compose(outlook::ItemType::Note);
        session.user.type(window, "Body", request.text);
        // The current desktop user is swapped for the actor; Restore's destructor puts it back
        // even when a UserError leaves the block.
        ui::User* person = ui::desktop().user();
        AtTheNotesWindow actor(*person, owner);
        ui::desktop().setUser(&actor);
        struct Restore {
            ui::User* person;
            ~Restore() { ui::desktop().setUser(person); }
        } restore{person};
        // Saving the note opens the attachment window, where the actor ties it to the owner; the
        // two checks separate a failed save from a missing attachment.
        if (!session.user.saveAndClose(window)) throw UserError("the note was not saved");
        if (!actor.attached()) {
            throw UserError("no " + std::string(owner.contact ? "contact" : "account") + " \"" + owner.name +
                            "\" was found or chosen; the note was kept without one");
        }
        session.out << "Attached the note to the " << (owner.contact ? "contact" : "account") << " \""
                    << printable(actor.takenName()) << "\"\n";
    });
}

void runList(const NoteRequest& request, const GlobalOptions& options) {
    const InstalledProfile installed = requireInstallation(options);
    win::ScopedInstallation scope(installed.installation);
    std::string where;
    // A name filter needs the search engine and name classes registered, because looking up the
    // name may open a search window.
    if (!request.account.empty() || !request.contact.empty()) {
        searchdlg::registerSearchEngineClass();
        namectl::registerQMNameClass();
        // A pick goes to standard error, so that standard output holds only the list.
        ui::TerminalUser person(answeringOptions(request.session.answers, "TEXT=ROW"),
                                ui::Terminal{std::cin, std::cerr, ui::standardProgressBar(), isatty(STDIN_FILENO) == 1});
        NamedRowPicker picker(person, request.account.empty() ? request.contact : request.account);
        ui::ScopedDesktop desktop(picker);
        where = request.account.empty()
                    ? " and N.Type = 'Contact' and N.NameId = " + db::sqlText(contactOf(request.contact).id)
                    : " and N.Type = 'Account' and N.NameId = " + db::sqlText(accountIdOf(request.account));
    }
    // Notes are joined to their history rows by entry id, keeping only NOTE rows, so one note may
    // appear once for each history row.
    printListing(std::cout,
                 "select N.Type, A.Account, A.Contact, A.Summary, A.[Date], A.CreatedOn from QMNOTES N, QMAUDIT A "
                 "where A.EntryId = N.Entryid and A.Type = 'NOTE'" + where + " order by A.[Date], A.Summary",
                 {{"Type", "Attached to"}, {"Account", "Account"}, {"Contact", "Contact"}, {"Summary", "Note"},
                  {"Date", "Date"}, {"CreatedOn", "Changed"}},
                 "note", "notes", request.json);
}

}  // namespace

void defineNoteCommand(CLI::App& command, const GlobalOptions& options) {
    // One request is shared by both subcommands; require_subcommand(1) makes sure exactly one of
    // them runs.
    auto request = std::make_shared<NoteRequest>();
    command.require_subcommand(1);
    auto* add = command.add_subcommand("add", "Write a note in a mail session and attach it to an account or a contact "
                                              "in the window Note Attachment");
    add->add_option("TEXT", request->text, "The note's text")->required();
    auto* account = add->add_option("--account", request->account, "The account, found as the name picker finds it");
    add->add_option("--contact", request->contact, "The contact, found as the name picker finds it")->excludes(account);
    add->add_flag("--yes", request->session.yes, "Answer every question Yes (else OK)");
    add->add_option("--answer", request->session.answers, "Answer a question or pick in a search window: TEXT=BUTTON or TEXT=ROW");
    add->callback([request, &options] { runAdd(*request, options); });

    auto* list = command.add_subcommand("list", "The notes attached to accounts and contacts, with their history rows");
    auto* only = list->add_option("--account", request->account, "Only the notes of this account, found as the name picker finds it");
    list->add_option("--contact", request->contact, "Only the notes of this contact, found as the name picker finds it")
        ->excludes(only);
    list->add_flag("--json", request->json, "One JSON array with an object per note");
    list->add_option("--answer", request->session.answers, "Pick in a search window that opens for the name: TEXT=ROW");
    list->callback([request, &options] { runList(*request, options); });
}

}  // namespace qm
