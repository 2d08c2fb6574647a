#pragma once
// The actions of `qm outlook`, each what a person does in the mail session. They are one table
// (outlook_actions.cpp), in the order `qm outlook --help` lists them; adding an action is a row
// there and its function in the file of its kind.

#include "platform/outlook/session/session_user.h"

#include <cstddef>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qm {

struct OutlookOption {
    std::string name;          // "--to"
    bool takesValue = true;    // else a flag
    bool required = false;
};

// The words that followed an action's name on the command line.
struct OutlookActionArgs {
    std::vector<std::string> positionals;
    std::map<std::string, std::vector<std::string>> options;  // by name: each value in the order given

    bool has(std::string_view option) const { return options.contains(std::string(option)); }
    std::vector<std::string> values(std::string_view option) const {
        auto found = options.find(std::string(option));
        return found == options.end() ? std::vector<std::string>{} : found->second;
    }
    // The last value given, or the fallback.
    std::string value(std::string_view option, std::string fallback = {}) const {
        auto given = values(option);
        return given.empty() ? fallback : given.back();
    }
};

struct OutlookActionContext {
    outlook::SessionUser& user;
    std::ostream& out;
};

struct OutlookAction {
    std::string name;
    std::string usage;   // "deliver PATH"
    std::string help;
    std::size_t positionals = 0;
    std::vector<OutlookOption> options;
    std::function<void(OutlookActionContext&, const OutlookActionArgs&)> run;
};

const std::vector<OutlookAction>& outlookActions();

// The mail session's own actions (session_actions.cpp).
void deliver(OutlookActionContext& context, const OutlookActionArgs& args);
void send(OutlookActionContext& context, const OutlookActionArgs& args);
void click(OutlookActionContext& context, const OutlookActionArgs& args);
void buttons(OutlookActionContext& context, const OutlookActionArgs& args);
void wait(OutlookActionContext& context, const OutlookActionArgs& args);

// The item windows (item_window_actions.cpp).
// The item of the folder whose name (FileAs, then FullName) or subject (with or without an
// activity's mark) is the text, any case; none, or several, is a UserError.
outlook::ItemPtr itemNamed(const outlook::FolderPtr& folder, const std::string& name);
void newItem(OutlookActionContext& context, const OutlookActionArgs& args);
void linkItem(OutlookActionContext& context, const OutlookActionArgs& args);
void openItem(OutlookActionContext& context, const OutlookActionArgs& args);
void setField(OutlookActionContext& context, const OutlookActionArgs& args);
void attachFile(OutlookActionContext& context, const OutlookActionArgs& args);
void pressButton(OutlookActionContext& context, const OutlookActionArgs& args);
void closeWindow(OutlookActionContext& context, const OutlookActionArgs& args);

// The main window (main_window_actions.cpp).
void showFolder(OutlookActionContext& context, const OutlookActionArgs& args);
void selectItem(OutlookActionContext& context, const OutlookActionArgs& args);
void editColumn(OutlookActionContext& context, const OutlookActionArgs& args);
void deleteSelected(OutlookActionContext& context, const OutlookActionArgs& args);
void moveSelected(OutlookActionContext& context, const OutlookActionArgs& args);
void restoreSelected(OutlookActionContext& context, const OutlookActionArgs& args);
void newMainWindow(OutlookActionContext& context, const OutlookActionArgs& args);
void closeMainWindow(OutlookActionContext& context, const OutlookActionArgs& args);
// The item of the folder whose name (FileAs, then FullName) or subject is the text, any case;
// none, or several, is a UserError.
outlook::ItemPtr itemNamed(const outlook::FolderPtr& folder, const std::string& name);
// FileAs, else FullName, else Subject.
std::string itemName(const outlook::Item& item);

// The add-in's commands (addin_actions.cpp).
void synchronise(OutlookActionContext& context, const OutlookActionArgs& args);
void processMails(OutlookActionContext& context, const OutlookActionArgs& args);

// The mail client of the profile, its add-in, the mail tracking class it creates and the controls
// and windows its forms place, made creatable for a session.
void makeSessionClassesCreatable(const std::string& profile);

}  // namespace qm
