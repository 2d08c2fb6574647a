// qm activity: an activity booked in the activity form of a mail session as a person books it (its
// details chosen on the page "Activity"), and an activity moved in the calendar view.

#include "apps/qm/commands.h"
#include "apps/qm/folder_tree.h"
#include "apps/qm/mail_session.h"
#include "apps/qm/printable/printable.h"
#include "apps/qm/search_window_users.h"

#include "common/list_entries.h"
#include "controls/activityctl/qm_appointment.h"
#include "controls/namectl/qm_name.h"
#include "platform/outlook/folder.h"
#include "platform/outlook/item.h"
#include "platform/outlook/items.h"
#include "platform/outlook/namespace.h"
#include "platform/outlook/session/form_pages.h"
#include "platform/outlook/session/inspector.h"
#include "platform/outlook/user_properties.h"
#include "platform/runtime/convert.h"
#include "platform/runtime/datetime.h"
#include "platform/runtime/text.h"
#include "platform/ui/buttons.h"
#include "platform/ui/date_picker.h"
#include "platform/ui/desktop.h"
#include "platform/ui/list_controls.h"
#include "platform/ui/text_box.h"

#include <cstdio>
#include <memory>
#include <optional>
#include <sstream>

namespace qm {

namespace {

// Filled by the add and move options; move uses only subject and start, and duration defaults to
// 60 minutes when --duration is absent.
struct ActivityRequest {
    MailSessionRequest session;
    std::string subject, start;
    int duration = 60;
    std::string account, contact, opportunity, status, type, expense, amount, currency, expected;
    bool done = false;
    std::vector<std::string> attachments;
};

OutlookActionArgs words(std::vector<std::string> positionals) { return {.positionals = std::move(positionals), .options = {}}; }

// A position past the end counts as not a digit, so a short text fails instead of being read out
// of range.
bool digitsAt(const std::string& text, std::initializer_list<std::size_t> positions) {
    for (std::size_t at : positions) {
        if (at >= text.size() || text[at] < '0' || text[at] > '9') return false;
    }
    return true;
}

// "YYYY-MM-DD HH:MM" (or a day alone when `timeToo` is false); anything else is a usage error.
runtime::DateValue whenOf(const std::string& option, const std::string& text, bool timeToo) {
    // The length is checked first, and && stops at the first false, so the fixed positions 4, 7,
    // 10 and 13 are read only when the text is long enough.
    const bool shaped = text.size() == (timeToo ? 16u : 10u) && text[4] == '-' && text[7] == '-' &&
                        digitsAt(text, {0, 1, 2, 3, 5, 6, 8, 9}) &&
                        (!timeToo || (text[10] == ' ' && text[13] == ':' && digitsAt(text, {11, 12, 14, 15})));
    // The parts are parsed only from a shaped text; otherwise they stay 0, and the check below
    // rejects it.
    const int year = shaped ? std::stoi(text.substr(0, 4)) : 0, month = shaped ? std::stoi(text.substr(5, 2)) : 0;
    const int day = shaped ? std::stoi(text.substr(8, 2)) : 0;
    const int hour = shaped && timeToo ? std::stoi(text.substr(11, 2)) : 0;
    const int minute = shaped && timeToo ? std::stoi(text.substr(14, 2)) : 0;
    // A month of 13, an hour of 24, a minute of 60 or a day past the month's length computed by
    // daysInMonth each give the usage error.
    if (!shaped || month < 1 || month > 12 || day < 1 || day > runtime::daysInMonth(year, month) || hour > 23 ||
        minute > 59) {
        throw CLI::ValidationError(option, timeToo ? "give the day and time as YYYY-MM-DD HH:MM" : "give the day as YYYY-MM-DD");
    }
    // A day alone gives midnight, because its hour and minute are 0.
    return runtime::makeDateTime(year, month, day, hour, minute);
}

// The details control must be the first control on the form page "Activity". An empty page or a
// control of another type gives a UserError.
activityctl::QMAppointment& detailsOf(const outlook::InspectorPtr& window) {
    auto controls = window->modifiedFormPages()->item("Activity")->controls();
    if (controls->count() == 0) throw UserError("the activity form has no details on its page Activity");
    auto* details = dynamic_cast<activityctl::QMAppointment*>(controls->item(std::size_t{0})->control());
    if (!details) throw UserError("the activity form has no details on its page Activity");
    return *details;
}

// Typed into the picker and the box left, as a person moves on.
void typeName(namectl::QMName& picker, const std::string& name) {
    picker.nameBox().setText(name);
    // Raising the lost-focus event makes the picker act on the typed name as when a person leaves
    // the box; the account and contact checks in fillDetails read its outcome.
    picker.nameBox().onLostFocus.raise();
}

// The entry of the list whose text is the one given, chosen; none is a UserError naming the list.
void chooseEntry(ui::ComboBox& list, const std::string& text, const std::string& what) {
    for (int i = 0; i < list.listCount(); ++i) {
        // The trimmed text is compared without case to each entry's text, and the first match is
        // chosen.
        if (runtime::equalsNoCase(common::entryText(list.list(i)), runtime::trim(text))) return list.setListIndex(i);
    }
    throw UserError(what + " has no entry \"" + text + "\"");
}

void fillDetails(activityctl::QMAppointment& details, const ActivityRequest& request) {
    using namespace activityctl;
    if (!request.account.empty()) {
        // The account is typed before the opportunity is chosen; the opportunity error names the
        // account the picker settled on.
        typeName(details.accounts(), request.account);
        if (details.qmAccount().empty()) throw UserError("no account \"" + request.account + "\" was found or chosen");
    }
    if (!request.contact.empty()) {
        typeName(details.contacts(), request.contact);
        if (details.qmContact().empty()) throw UserError("no contact \"" + request.contact + "\" was found or chosen");
    }
    if (!request.opportunity.empty()) {
        chooseEntry(details.list(OpportunityList), request.opportunity,
                    "the opportunity list of the account \"" + details.qmAccount() + "\"");
    }
    if (!request.status.empty()) chooseEntry(details.list(StatusList), request.status, "the Status list");
    if (!request.type.empty()) chooseEntry(details.list(AppointmentList), request.type, "the Appointment list");
    if (!request.expense.empty()) chooseEntry(details.list(ExpenseList), request.expense, "the Expense list");
    if (!request.currency.empty()) chooseEntry(details.list(CurrencyList), request.currency, "the Currency list");
    if (!request.amount.empty()) {
        auto& amount = details.amountBox();
        // The box is cleared before typing, so the amount replaces any text it held, and the
        // lost-focus event lets the control take up the value.
        amount.setText("");
        amount.type(request.amount);
        amount.onLostFocus.raise();
    }
    // --expected was already validated in runAdd, so here whenOf only yields the day.
    if (!request.expected.empty()) details.expectedDate().pick(whenOf("--expected", request.expected, false));
    if (request.done) details.completed().setValue(ui::vbChecked);
}

void runAdd(const ActivityRequest& request, const GlobalOptions& options) {
    // Every check on the input runs before the session opens, so bad input fails without starting
    // the mail client.
    const runtime::DateValue start = whenOf("--start", request.start, true);
    if (request.duration <= 0) throw CLI::ValidationError("--duration", "give the minutes the activity lasts, above 0");
    // find and rfind differ only when there are two or more points, so "1.2.3" is refused and
    // "12.50" passes.
    if (!request.amount.empty() && (request.amount.find_first_not_of("0123456789.") != std::string::npos ||
                                    request.amount.find('.') != request.amount.rfind('.'))) {
        throw CLI::ValidationError("--amount", "give a number of digits with at most one point, such as 12.50");
    }
    if (!request.expected.empty()) whenOf("--expected", request.expected, false);
    inMailSession(options, request.session, [&](OutlookActionContext& session) {
        std::ostringstream quiet;
        OutlookActionContext context{session.user, quiet};
        newItem(context, words({"activity"}));
        auto window = context.user.application()->activeInspector();
        const auto item = window->currentItem();
        context.user.type(window, "Start", start);
        // The date serial counts days, so minutes are divided by 1440; 90 minutes adds 0.0625.
        context.user.type(window, "End", runtime::DateValue{start.serial + request.duration / 1440.0});
        context.user.type(window, "Subject", request.subject);
        // While the details are filled, the desktop's user is a NamedRowPicker built on the person
        // and the account name. Restore's destructor sets the previous user back whether the
        // lambda returns or throws.
        ui::User* person = ui::desktop().user();
        NamedRowPicker picker(*person, request.account);
        ui::desktop().setUser(&picker);
        struct Restore {
            ui::User* person;
            ~Restore() { ui::desktop().setUser(person); }
        } restore{person};
        // On a UserError the form is closed and discarded, so no half-filled activity is left, and
        // the error is passed on. Other exceptions are not caught here.
        try {
            fillDetails(detailsOf(window), request);
        } catch (const UserError&) {
            window->close(outlook::CloseMode::Discard);
            throw;
        }
        // Files are attached in the order given, before saving.
        for (const auto& file : request.attachments) attachFile(context, words({file}));
        pressButton(context, words({"Save and Close"}));
        // When the item has no "Activity Code", nothing is printed after "under the code".
        const auto code = item->userProperties()->find("Activity Code");
        std::string subject = item->text("Subject");
        // A leading "* " is dropped from the saved subject, so "* Visit" is printed as "Visit".
        if (subject.starts_with("* ")) subject = subject.substr(2);
        session.out << "Booked the activity \"" << printable(runtime::trim(subject)) << "\" under the code "
                    << (code ? runtime::textOrEmpty(code->value()) : std::string()) << "\n";
    });
}

void runMove(const ActivityRequest& request, const GlobalOptions& options) {
    // The new start is checked before the session opens.
    const runtime::DateValue start = whenOf("--start", request.start, true);
    inMailSession(options, request.session, [&](OutlookActionContext& session) {
        // The appointment is found by subject in the default calendar, then that calendar is shown
        // and the item selected there.
        const auto calendar = session.user.store()->getDefaultFolder(outlook::DefaultFolder::Calendar);
        const auto item = itemNamed(calendar, request.subject);
        session.user.switchFolder(calendar);
        session.user.select({item});
        // The length is kept in days, so a 90-minute appointment still ends 0.0625 days after its
        // new start.
        const double length = item->get("End").asDate().serial - item->get("Start").asDate().serial;
        item->set("Start", start);
        item->set("End", runtime::DateValue{start.serial + length});
        // A save that reports failure becomes a UserError.
        if (!item->save()) throw UserError("the calendar did not keep the move");
        session.out << "Moved \"" << printable(request.subject) << "\" to " << request.start << "\n";
    });
}

}  // namespace

void defineActivityCommand(CLI::App& command, const GlobalOptions& options) {
    // As with account, each callback holds the shared request, and exactly one subcommand runs.
    auto request = std::make_shared<ActivityRequest>();
    command.require_subcommand(1);
    auto* add = command.add_subcommand("add", "Book an activity in the activity form of a mail session");
    add->add_option("--subject", request->subject, "The appointment's subject")->required();
    add->add_option("--start", request->start, "Its start, \"YYYY-MM-DD HH:MM\"")->required();
    add->add_option("--duration", request->duration, "Its length in minutes (60)");
    add->add_option("--account", request->account, "The account, typed into the form's account picker");
    add->add_option("--contact", request->contact, "The contact, typed into the form's contact picker");
    auto* opportunity = add->add_option("--opportunity", request->opportunity, "One of the account's opportunities");
    add->add_option("--status", request->status, "A description of the Status list");
    add->add_option("--type", request->type, "A description of the Appointment list");
    add->add_option("--expense", request->expense, "A description of the Expense list");
    add->add_option("--amount", request->amount, "The expense amount, such as 12.50");
    add->add_option("--currency", request->currency, "A description of the Currency list");
    // needs() makes --expected a usage error unless --opportunity is given too.
    add->add_option("--expected", request->expected, "The opportunity's expected order day, YYYY-MM-DD")->needs(opportunity);
    add->add_flag("--done", request->done, "The activity is completed");
    // Each --attach takes one file, so several files need the option repeated.
    add->add_option("--attach", request->attachments, "A file attached to the appointment")->allow_extra_args(false);
    add->add_flag("--yes", request->session.yes, "Answer every question Yes (else OK)");
    add->add_option("--answer", request->session.answers, "Answer a question or pick in a search window: TEXT=BUTTON or TEXT=ROW");
    add->callback([request, &options] { runAdd(*request, options); });

    auto* move = command.add_subcommand("move", "Move an activity to another start in the calendar view");
    move->add_option("SUBJECT", request->subject, "The appointment's subject, without its marker")->required();
    move->add_option("--start", request->start, "The new start, \"YYYY-MM-DD HH:MM\"")->required();
    move->callback([request, &options] { runMove(*request, options); });
}

}  // namespace qm
