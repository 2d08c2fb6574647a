// qm task: a task written in a task form of a mail session and linked to contacts and accounts as
// a person links them; with --calendar made with the toolbar's New Task, whose save asks for its
// start and duration and shows it on the calendar. Listed from the history.

#include "apps/qm/commands.h"
#include "apps/qm/directory_listing.h"
#include "apps/qm/folder_tree.h"
#include "apps/qm/mail_session.h"
#include "apps/qm/printable/printable.h"
#include "apps/qm/required_installation.h"
#include "apps/qm/search_window_users.h"
#include "apps/qm/task_note_windows.h"
#include "apps/qm/terminal_answers.h"

#include "controls/namectl/qm_name.h"
#include "db/sql_text.h"
#include "dialogs/searchdlg/search_engine.h"
#include "platform/outlook/folder.h"
#include "platform/outlook/item.h"
#include "platform/outlook/links.h"
#include "platform/outlook/namespace.h"
#include "platform/outlook/session/inspector.h"
#include "platform/outlook/user_properties.h"
#include "platform/runtime/convert.h"
#include "platform/runtime/datetime.h"
#include "platform/runtime/text.h"
#include "platform/ui/desktop.h"
#include "platform/ui/terminal_user.h"
#include "platform/win/clock.h"
#include "platform/win/installation.h"

#include <iostream>
#include <memory>
#include <optional>

#include <unistd.h>

namespace qm {

namespace {

// One request serves both subcommands: add uses the subject, times and lists of links, list uses
// the single account or contact and json, and both use session.answers.
struct TaskRequest {
    MailSessionRequest session;
    std::string subject, start, time, account, contact;
    std::vector<std::string> contacts, accounts;
    std::optional<int> duration;
    bool calendar = false;
    bool json = false;
};

// A position past the end of the text fails the test, so short input is refused rather than read
// out of range.
bool digitsAt(const std::string& text, std::initializer_list<std::size_t> positions) {
    for (std::size_t at : positions) {
        if (at >= text.size() || text[at] < '0' || text[at] > '9') return false;
    }
    return true;
}

runtime::DateValue dayOf(const std::string& text) {
    // The shape is checked first, so stoi only ever sees digits; a 30th of February passes the
    // shape test but then fails the daysInMonth check.
    const bool shaped = text.size() == 10 && text[4] == '-' && text[7] == '-' && digitsAt(text, {0, 1, 2, 3, 5, 6, 8, 9});
    const int year = shaped ? std::stoi(text.substr(0, 4)) : 0, month = shaped ? std::stoi(text.substr(5, 2)) : 0;
    const int day = shaped ? std::stoi(text.substr(8, 2)) : 0;
    // When the shape fails, the error is thrown before daysInMonth is called with the zero year
    // and month.
    if (!shaped || month < 1 || month > 12 || day < 1 || day > runtime::daysInMonth(year, month)) {
        throw CLI::ValidationError("--start", "give the day as YYYY-MM-DD");
    }
    return runtime::dateSerial(year, month, day);
}

runtime::DateValue timeOf(const std::string& text) {
    // Digits cannot be negative, so only the upper bounds are checked: "24:00" and "12:60" are
    // refused.
    const bool shaped = text.size() == 5 && text[2] == ':' && digitsAt(text, {0, 1, 3, 4});
    const int hour = shaped ? std::stoi(text.substr(0, 2)) : 0, minute = shaped ? std::stoi(text.substr(3, 2)) : 0;
    if (!shaped || hour > 23 || minute > 59) throw CLI::ValidationError("--time", "give the time as HH:MM");
    return runtime::timeSerial(hour, minute, 0);
}

std::string userText(const outlook::Item& item, const char* name) {
    const auto property = item.userProperties()->find(name);
    // A missing property and an empty one both give the empty string; a value that is present is
    // trimmed.
    return property ? runtime::trim(runtime::textOrEmpty(property->value())) : std::string();
}

void runAdd(const TaskRequest& request, const GlobalOptions& options) {
    // All checks of the input come before inMailSession, so bad input fails without starting a
    // session.
    if (runtime::trim(request.subject).empty()) throw CLI::ValidationError("SUBJECT", "give the task a subject");
    TaskTimes times;
    if (!request.start.empty()) times.day = dayOf(request.start);
    if (!request.time.empty()) times.time = timeOf(request.time);
    if (request.duration && *request.duration <= 0) {
        throw CLI::ValidationError("--duration", "give the minutes the task takes, above 0");
    }
    // Zero stands for no duration given; the check above has already refused zero or negative
    // values that were given.
    times.minutes = request.duration.value_or(0);
    inMailSession(options, request.session, [&](OutlookActionContext& session) {
        // The calendar's task starts no earlier than today: its window offers no day before.
        if (request.calendar && times.day && times.day->serial < win::today().serial) {
            throw UserError("a task on the calendar starts today or later, not on " + request.start);
        }
        const auto store = session.user.store();
        std::vector<outlook::ItemPtr> linked;
        // Every linked contact and account is looked up before the task window opens.
        for (const auto& name : request.contacts) {
            linked.push_back(itemNamed(store->getDefaultFolder(outlook::DefaultFolder::Contacts), name));
        }
        for (const auto& name : request.accounts) {
            linked.push_back(itemNamed(requireFolder(*store, "Quillmark Accounts"), name));
        }
        outlook::InspectorPtr window;
        // The calendar path clicks the toolbar's Task button and takes the window it opened as the
        // active inspector; otherwise a task form is composed directly.
        if (request.calendar) {
            session.user.click("Task");
            window = session.user.application()->activeInspector();
        } else {
            window = session.user.compose(outlook::ItemType::Task);
        }
        const auto task = window->currentItem();
        session.user.type(window, "Subject", request.subject);
        // Only the values that were given are typed, so the form's own defaults stand for the
        // rest.
        if (times.day) session.user.type(window, "StartDate", *times.day);
        if (request.duration) session.user.type(window, "TotalWork", *request.duration);
        for (const auto& item : linked) task->links()->add(item);
        // AtTheTaskWindow takes the user's place for the save, which is the step that asks
        // questions about the start and duration; Restore puts the previous user back when the
        // scope ends, including when the save fails and UserError is thrown.
        ui::User* person = ui::desktop().user();
        AtTheTaskWindow actor(*person, times);
        ui::desktop().setUser(&actor);
        struct Restore {
            ui::User* person;
            ~Restore() { ui::desktop().setUser(person); }
        } restore{person};
        if (!session.user.saveAndClose(window)) throw UserError("the task was not saved");
        // Read after the save; an empty code means the save tied the task to nothing in the
        // database.
        const std::string code = userText(*task, "Task Code");
        session.out << "Added the task \"" << printable(runtime::trim(request.subject)) << "\"";
        if (!code.empty()) session.out << " under the code " << code;
        else session.out << "; it links no contact or account the database knows, so it is tied to none";
        session.out << "\n";
        if (request.calendar) {
            // The start, time and duration are read back from the saved task as the save left
            // them, not taken from the request.
            session.out << "Shown on the calendar from " << printable(task->text("StartDate")) << " at "
                        << printable(userText(*task, "Task StTime")) << " for " << userText(*task, "Task Duration")
                        << " minutes\n";
        }
    });
}

void runList(const TaskRequest& request, const GlobalOptions& options) {
    // The installation stays in scope for the picker and the query below.
    const InstalledProfile installed = requireInstallation(options);
    win::ScopedInstallation scope(installed.installation);
    std::string where;
    // The picker is set up only when a filter is asked for; a plain listing needs no search
    // window.
    if (!request.account.empty() || !request.contact.empty()) {
        searchdlg::registerSearchEngineClass();
        namectl::registerQMNameClass();
        // A pick goes to standard error, so that standard output holds only the list.
        ui::TerminalUser person(answeringOptions(request.session.answers, "TEXT=ROW"),
                                ui::Terminal{std::cin, std::cerr, ui::standardProgressBar(), isatty(STDIN_FILENO) == 1});
        NamedRowPicker picker(person, request.account.empty() ? request.contact : request.account);
        // The picker is the desktop's user while contactOf or accountIdOf runs, so any search
        // window they open is answered by it.
        ui::ScopedDesktop desktop(picker);
        where = request.account.empty() ? " and ContactID = " + db::sqlText(contactOf(request.contact).id)
                                        : " and AccountID = " + db::sqlText(accountIdOf(request.account));
    }
    // The listing is sorted by date, then subject, account and contact, so the same history always
    // prints in the same order.
    printListing(std::cout,
                 "select TaskID, [Date], Summary, Account, Contact from QMAUDIT where Type = 'TASK'" + where +
                     " order by [Date], Summary, Account, Contact",
                 {{"TaskID", "Code"}, {"Date", "Date"}, {"Summary", "Subject"}, {"Account", "Account"},
                  {"Contact", "Contact"}},
                 "task row", "task rows", request.json);
}

}  // namespace

void defineTaskCommand(CLI::App& command, const GlobalOptions& options) {
    auto request = std::make_shared<TaskRequest>();
    // Exactly one of add or list must be given.
    command.require_subcommand(1);
    auto* add = command.add_subcommand("add", "Write a task in the task form of a mail session, linked to contacts and accounts");
    add->add_option("SUBJECT", request->subject, "The task's subject")->required();
    // Each --contact takes a single value, so linking several contacts means repeating the option.
    add->add_option("--contact", request->contacts, "A contact of Contacts linked to the task (again for more)")
        ->allow_extra_args(false);
    add->add_option("--account", request->accounts, "An account of Quillmark Accounts linked to the task (again for more)")
        ->allow_extra_args(false);
    add->add_option("--start", request->start, "The start day, YYYY-MM-DD (today when not given)");
    auto* calendar = add->add_flag("--calendar", request->calendar,
                                   "Made with the toolbar's New Task: the save asks for the start and duration and "
                                   "shows the task on the calendar");
    // --time needs --calendar, and --calendar needs --duration.
    add->add_option("--time", request->time, "The start time on the calendar, HH:MM (now when not given)")->needs(calendar);
    auto* duration = add->add_option("--duration", request->duration, "The minutes the task takes (its total work)");
    calendar->needs(duration);
    add->add_flag("--yes", request->session.yes, "Answer every question Yes (else OK)");
    add->add_option("--answer", request->session.answers, "Answer a question or pick in a search window: TEXT=BUTTON or TEXT=ROW");
    add->callback([request, &options] { runAdd(*request, options); });

    auto* list = command.add_subcommand("list", "The task rows of the history: a task has one for each contact or account it links");
    auto* account = list->add_option("--account", request->account, "Only the rows of this account, found as the name picker finds it");
    // A listing filters by an account or by a contact, never both at once.
    list->add_option("--contact", request->contact, "Only the rows of this contact, found as the name picker finds it")
        ->excludes(account);
    list->add_flag("--json", request->json, "One JSON array with an object per row");
    list->add_option("--answer", request->session.answers, "Pick in a search window that opens for the name: TEXT=ROW");
    list->callback([request, &options] { runList(*request, options); });
}

}  // namespace qm
