// qm outlook: one session of the mail client with the person at this terminal. The add-ins the
// installation names are loaded, the actions run in order, and the session ends as the client
// ends. The actions are one table (outlook_actions.cpp).

#include "apps/qm/commands.h"
#include "apps/qm/mail_session.h"
#include "apps/qm/outlook_actions.h"
#include "apps/qm/suggestion/suggestion.h"


#include <algorithm>
#include <memory>
#include <sstream>

namespace qm {

namespace {

using OutlookRequest = MailSessionRequest;

// One action taken from the command line with its parsed words. action points into the static
// table of outlookActions(), so it never owns the row.
struct PlannedAction {
    const OutlookAction* action;
    OutlookActionArgs args;
};

// Every command-line mistake is thrown as a CLI11 validation error for "outlook". Because usage is
// [[noreturn]], callers can use it as a guard: after the check at 283, action is known to be
// non-null.
[[noreturn]] void usage(const std::string& message) { throw CLI::ValidationError("outlook", message); }

// A linear, case-sensitive scan by exact name that gives nullptr for an unknown word.
const OutlookAction* findAction(std::string_view name) {
    for (const auto& action : outlookActions()) {
        if (action.name == name) return &action;
    }
    return nullptr;
}

// The words after the options: each action's name, its positionals, then its options.
std::vector<PlannedAction> planActions(const std::vector<std::string>& words) {
    // An example trace: ["send", "--to", "a@x", "--to=b@x", "--subject", "Hi", "wait"] gives send
    // with --to [a@x, b@x] and --subject [Hi]. Then "wait" starts a second step, because it does
    // not begin with "--".
    std::vector<PlannedAction> plan;
    std::size_t at = 0;
    while (at < words.size()) {
        const OutlookAction* action = findAction(words[at]);
        // A leading dash on a word that is not an action usually means one of qm's own options was
        // put after the actions, which prefix_command hands over unparsed.
        if (!action && words[at].starts_with("-")) usage("no option " + words[at] + " here: options go before the actions");
        if (!action) {
            std::vector<std::string> names;
            for (const auto& known : outlookActions()) names.push_back(known.name);
            // didYouMean returns an empty string when no known name is close, and the text
            // otherwise is appended as it stands.
            const std::string suggestion = didYouMean(words[at], names);
            usage("there is no action " + words[at] + (suggestion.empty() ? " (qm outlook --help lists them)" : suggestion));
        }
        ++at;
        PlannedAction step{action, {}};
        // Positionals are taken strictly in count. Running out of words, or meeting a word
        // starting with "--", is a usage error, so a positional value cannot begin with "--".
        for (std::size_t i = 0; i < action->positionals; ++i, ++at) {
            if (at >= words.size() || words[at].starts_with("--")) usage("usage: " + action->usage);
            step.args.positionals.push_back(words[at]);
        }
        // The options end at the first word that does not start with "--", which is taken as the
        // next action's name.
        while (at < words.size() && words[at].starts_with("--")) {
            std::string name = words[at++];
            std::optional<std::string> value;
            // The value is split off at the first '=', so "--subject=a=b" gives the value "a=b".
            if (auto equals = name.find('='); equals != std::string::npos) {
                value = name.substr(equals + 1);
                name.resize(equals);
            }
            auto option = std::find_if(action->options.begin(), action->options.end(),
                                       [&](const OutlookOption& known) { return known.name == name; });
            if (option == action->options.end()) usage(action->name + " has no option " + name);
            if (option->takesValue && !value) {
                if (at >= words.size()) usage(name + " of " + action->name + " needs a value");
                // A value in a separate word is taken whatever it is, so in "--to wait" the word
                // "wait" is the address and not an action.
                value = words[at++];
            }
            if (!option->takesValue && value) usage(name + " of " + action->name + " takes no value");
            // A flag is stored with an empty value so that has() finds it. Repeated options add
            // values in the order they were given.
            step.args.options[name].push_back(value.value_or(""));
        }
        // Required options are checked only after all of the step's options have been read, so
        // they may come in any order.
        for (const auto& option : action->options) {
            if (option.required && !step.args.has(option.name)) usage("usage: " + action->usage);
        }
        plan.push_back(std::move(step));
    }
    return plan;
}

std::string actionsHelp() {
    std::ostringstream text;
    text << "qm outlook [OPTIONS] [ACTION]...: the actions follow the options and run in the order given.\n"
         << "Actions:\n";
    for (const auto& action : outlookActions()) {
        text << "  " << action.usage << "\n      " << action.help << "\n";
    }
    return text.str();
}

// The whole plan is parsed before the mail session opens, so a mistake in any action fails before
// the client starts. The steps then run in order and share one context.
void runOutlook(const OutlookRequest& request, const std::vector<std::string>& words, const GlobalOptions& options) {
    const auto plan = planActions(words);
    inMailSession(options, request, [&](OutlookActionContext& context) {
        for (const auto& step : plan) step.action->run(context, step.args);
    });
}

}  // namespace

void defineOutlookCommand(CLI::App& command, const GlobalOptions& options) {
    // The flags bind to fields of the request, and the callback keeps the shared pointer, so the
    // request outlives this function. options and command are captured by reference and must
    // outlive the callback.
    auto request = std::make_shared<OutlookRequest>();
    command.add_flag("--yes", request->yes, "Answer every question Yes (else OK)");
    command.add_flag("--no-wait", request->noWait,
                     "Refuse, rather than wait, when another mail session is using the profile");
    command.add_option("--answer", request->answers, "Answer the question holding TEXT with BUTTON (TEXT=BUTTON)")
        ->type_name("TEXT=BUTTON")
        ->default_str("")
        ->allow_extra_args(false);
    // Everything from the first action on is the actions': their options are not qm's.
    command.prefix_command();
    // With prefix_command, the first unrecognised word and everything after it go to remaining()
    // unparsed, and runOutlook receives them as the action words.
    command.fallthrough(false);
    command.footer(actionsHelp());
    command.callback([request, &command, &options] { runOutlook(*request, command.remaining(), options); });
}

}  // namespace qm
