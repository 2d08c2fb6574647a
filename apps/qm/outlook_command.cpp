// qm outlook: one session of the mail client with the person at this terminal. The add-ins the
// installation names are loaded, the actions run in order, and the session ends as the client
// ends. Each action registers itself (outlook_actions.h); those of the mail session are here.

#include "apps/qm/commands.h"
#include "apps/qm/outlook_actions.h"

#include "common/mail_marks.h"
#include "platform/outlook/attachments.h"
#include "platform/outlook/item.h"
#include "platform/outlook/recipients.h"
#include "platform/outlook/user_properties.h"
#include "platform/outlook/session/inspector.h"
#include "platform/outlook/session/session_user.h"
#include "platform/runtime/convert.h"
#include "platform/runtime/text.h"
#include "platform/ui/desktop.h"
#include "platform/ui/terminal_user.h"
#include "platform/ui/user_failure.h"
#include "platform/win/installation.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <sstream>

namespace qm {

namespace {

struct OutlookRequest {
    bool yes = false;
    std::vector<std::string> answers;
};

struct PlannedAction {
    const OutlookAction* action;
    OutlookActionArgs args;
};

[[noreturn]] void usage(const std::string& message) { throw CLI::ValidationError("outlook", message); }

const OutlookAction* findAction(std::string_view name) {
    for (const auto& action : outlookActions()) {
        if (action.name == name) return &action;
    }
    return nullptr;
}

// The words after the options: each action's name, its positionals, then its options.
std::vector<PlannedAction> planActions(const std::vector<std::string>& words) {
    std::vector<PlannedAction> plan;
    std::size_t at = 0;
    while (at < words.size()) {
        const OutlookAction* action = findAction(words[at]);
        if (!action && words[at].starts_with("-")) usage("no option " + words[at] + " here: options go before the actions");
        if (!action) usage("there is no action " + words[at] + " (qm outlook --help lists them)");
        ++at;
        PlannedAction step{action, {}};
        for (std::size_t i = 0; i < action->positionals; ++i, ++at) {
            if (at >= words.size() || words[at].starts_with("--")) usage("usage: " + action->usage);
            step.args.positionals.push_back(words[at]);
        }
        while (at < words.size() && words[at].starts_with("--")) {
            std::string name = words[at++];
            std::optional<std::string> value;
            if (auto equals = name.find('='); equals != std::string::npos) {
                value = name.substr(equals + 1);
                name.resize(equals);
            }
            auto option = std::find_if(action->options.begin(), action->options.end(),
                                       [&](const OutlookOption& known) { return known.name == name; });
            if (option == action->options.end()) usage(action->name + " has no option " + name);
            if (option->takesValue && !value) {
                if (at >= words.size()) usage(name + " of " + action->name + " needs a value");
                value = words[at++];
            }
            if (!option->takesValue && value) usage(name + " of " + action->name + " takes no value");
            step.args.options[name].push_back(value.value_or(""));
        }
        for (const auto& option : action->options) {
            if (option.required && !step.args.has(option.name)) usage("usage: " + action->usage);
        }
        plan.push_back(std::move(step));
    }
    return plan;
}

std::string actionsHelp() {
    auto actions = outlookActions();
    std::sort(actions.begin(), actions.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    std::ostringstream text;
    text << "qm outlook [OPTIONS] [ACTION]...: the actions follow the options and run in the order given.\n"
         << "Actions:\n";
    for (const auto& action : actions) {
        text << "  " << action.usage << "\n      " << action.help << "\n";
    }
    return text.str();
}

void runOutlook(const OutlookRequest& request, const std::vector<std::string>& words, const GlobalOptions& options) {
    const auto plan = planActions(words);
    ui::TerminalOptions terminalOptions;
    terminalOptions.yes = request.yes;
    for (const auto& answer : request.answers) {
        try {
            terminalOptions.answers.push_back(ui::parseTerminalAnswer(answer));
        } catch (const std::invalid_argument&) {
            usage("--answer takes TEXT=BUTTON, not " + answer);
        }
    }
    const win::Installation installation = options.installation();
    win::ScopedInstallation scope(installation);
    ui::TerminalUser person(terminalOptions, ui::Terminal::standard());
    ui::ScopedDesktop desktop(person);
    outlook::Application::registerClass(options.profile);

    outlook::SessionOptions sessionOptions;
    sessionOptions.profile = options.profile;
    outlook::SessionUser user(sessionOptions);
    try {
        user.startSession();
        for (const auto& problem : user.application()->addIns().problems()) std::cerr << "qm: " << problem << "\n";
        OutlookActionContext context{user, std::cout};
        for (const auto& step : plan) step.action->run(context, step.args);
        if (user.inSession() && !user.endSession()) {
            throw UserError("a window of the mail client was kept open; the session ended without it");
        }
    } catch (const ui::UserFailure& failure) {
        throw UserError(failure.what());
    }
}

std::vector<std::string> addressesOf(const OutlookActionArgs& args, std::string_view option) {
    std::vector<std::string> addresses;
    for (const auto& value : args.values(option)) {
        std::istringstream list(value);
        std::string address;
        while (std::getline(list, address, ',')) {
            if (!runtime::trim(address).empty()) addresses.push_back(runtime::trim(address));
        }
    }
    return addresses;
}

std::vector<unsigned char> contentOf(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in || !std::filesystem::is_regular_file(file)) throw UserError("cannot read the attachment " + file);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void deliver(OutlookActionContext& context, const OutlookActionArgs& args) {
    const std::string& path = args.positionals[0];
    if (!std::filesystem::exists(path)) throw UserError("there is no " + path);
    const outlook::ImportReport report = context.user.deliver(std::filesystem::path(path));
    for (const auto& problem : report.skipped) {
        std::cerr << "qm: " << problem.file << ": " << problem.position << ": " << problem.reason << "\n";
    }
    if (report.imported == 0) throw UserError("no mail of " + path + " could be delivered");
    context.out << "Delivered " << report.imported << (report.imported == 1 ? " mail" : " mails") << " to the Inbox\n";
}

// The person writes the mail in its own window and presses Send.
void send(OutlookActionContext& context, const OutlookActionArgs& args) {
    const auto to = addressesOf(args, "--to");
    if (to.empty()) usage("send needs an address after --to");
    std::vector<std::vector<unsigned char>> contents;
    for (const auto& file : args.values("--attach")) contents.push_back(contentOf(file));

    auto window = context.user.compose(outlook::ItemType::Mail);
    if (!window) throw UserError("the mail client did not open a new mail");
    const outlook::ItemPtr mail = window->currentItem();
    for (const auto& address : to) mail->recipients()->add(address, outlook::RecipientType::To);
    for (const auto& address : addressesOf(args, "--cc")) mail->recipients()->add(address, outlook::RecipientType::CC);
    context.user.type(window, "Subject", args.value("--subject"));
    if (args.has("--body")) context.user.type(window, "Body", args.value("--body"));
    const auto files = args.values("--attach");
    for (std::size_t i = 0; i < files.size(); ++i) {
        mail->attachments()->addContent(std::filesystem::path(files[i]).filename().string(), contents[i]);
    }
    const std::string subject = args.value("--subject");
    context.user.press(window, "Send");
    if (window->isOpen()) {
        window->close(outlook::CloseMode::Discard);
        throw UserError("the mail \"" + subject + "\" was not sent");
    }
    // The subject as it went: the add-in may have cleaned it.
    context.out << "Sent \"" << mail->text("Subject") << "\" to " << mail->text("To") << "\n";
    if (const auto code = mail->userProperties()->find(common::mark::MailCode))
        context.out << "Recorded under the mail code " << runtime::toText(code->value()) << "\n";
}

void click(OutlookActionContext& context, const OutlookActionArgs& args) {
    context.user.click(args.positionals[0]);
    context.out << "Clicked " << runtime::replaceAll(args.positionals[0], "&", "") << "\n";
}

void wait(OutlookActionContext& context, const OutlookActionArgs&) { context.user.wait(); }

const OutlookActionRegistration deliverAction{
    {"deliver", "deliver PATH", "The mail of a message file, mbox or maildir arrives in the Inbox", 1, {}, deliver}};

const OutlookActionRegistration sendAction{
    {"send",
     "send --to ADDR[,ADDR...] [--cc ADDR...] --subject TEXT [--body TEXT] [--attach FILE]...",
     "Write a new mail and send it; a name of a distribution list goes to the list",
     0,
     {{"--to", true, true}, {"--cc", true, false}, {"--subject", true, true}, {"--body", true, false},
      {"--attach", true, false}},
     send}};

const OutlookActionRegistration clickAction{
    {"click", "click CAPTION", "Press a button or menu entry of the main window, found by caption (& ignored)", 1, {},
     click}};

const OutlookActionRegistration waitAction{{"wait", "wait", "Let the events waiting in the client run", 0, {}, wait}};

}  // namespace

void defineOutlookCommand(CLI::App& command, const GlobalOptions& options) {
    auto request = std::make_shared<OutlookRequest>();
    command.add_flag("--yes", request->yes, "Answer every question Yes (else OK)");
    command.add_option("--answer", request->answers, "Answer the question holding TEXT with BUTTON (TEXT=BUTTON)")
        ->type_name("TEXT=BUTTON")
        ->default_str("")
        ->allow_extra_args(false);
    // Everything from the first action on is the actions': their options are not qm's.
    command.prefix_command();
    command.fallthrough(false);
    command.footer(actionsHelp());
    command.callback([request, &command, &options] { runOutlook(*request, command.remaining(), options); });
}

}  // namespace qm
