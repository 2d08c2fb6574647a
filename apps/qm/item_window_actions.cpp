// The item windows in `qm outlook`: a new account, contact or activity form from the add-in's toolbar, an
// item opened from its folder, its fields typed, a file attached, a button pressed and the window
// closed, each as a person does it in the window in front.

#include "apps/qm/folder_tree.h"
#include "apps/qm/options.h"
#include "apps/qm/outlook_actions.h"
#include "apps/qm/printable/printable.h"

#include "platform/outlook/actions.h"
#include "platform/outlook/attachments.h"
#include "platform/outlook/folder.h"
#include "platform/outlook/item.h"
#include "platform/outlook/items.h"
#include "platform/outlook/links.h"
#include "platform/outlook/namespace.h"
#include "platform/outlook/session/form_pages.h"
#include "platform/outlook/session/inspector.h"
#include "platform/runtime/error.h"
#include "platform/runtime/skip.h"
#include "platform/runtime/text.h"
#include "platform/outlook/session/command_bars.h"
#include "platform/ui/buttons.h"
#include "platform/ui/desktop.h"
#include "platform/ui/message_box.h"
#include "platform/ui/text_box.h"
#include "platform/ui/user.h"
#include "platform/ui/user_control.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace qm {

namespace {

// The person in front of the desktop, who also remembers the messages the system showed.
class MessageWitness : public ui::User {
public:
    explicit MessageWitness(ui::User& person) : person_(person) {}
    int answer(const ui::MessageBox& box) override {
        messages.push_back(box.prompt);
        return person_.answer(box);
    }
    void actIn(ui::Form& window) override { person_.actIn(window); }
    std::optional<std::string> chooseFile(const ui::FileRequest& request) override { return person_.chooseFile(request); }
    void seeProgress(const ui::Progress& progress) override { person_.seeProgress(progress); }

    std::vector<std::string> messages;

private:
    ui::User& person_;
};

outlook::InspectorPtr frontWindow(OutlookActionContext& context) {
    auto window = context.user.application()->activeInspector();
    if (!window) throw UserError("no item window is open (open one with new or open first)");
    return window;
}

std::string quotedForFilter(const std::string& value) { return "\"" + runtime::replaceAll(value, "\"", "\"\"") + "\""; }

// The text box of a control: itself, or the first box of a control made of others.
ui::TextBox* boxOf(ui::Control* control) {
    ui::TextBox* box = dynamic_cast<ui::TextBox*>(control);
    if (auto* composite = dynamic_cast<ui::UserControl*>(control); composite && !box) {
        for (auto* child : composite->controls()) {
            if ((box = dynamic_cast<ui::TextBox*>(child))) break;
        }
    }
    return box;
}

// Typed into the control's box, and the box left, as a person moves on to the next field. The
// control is one on a page, or one inside a control there (the activity form's name pickers).
bool typeIntoControl(const outlook::InspectorPtr& window, const std::string& name, const std::string& value) {
    for (const auto& page : window->modifiedFormPages()->list()) {
        auto control = page->controls()->find(name);
        ui::Control* found = control ? control->control() : nullptr;
        for (const auto& placed : page->controls()->list()) {
            if (found) break;
            if (auto* composite = dynamic_cast<ui::UserControl*>(placed->control())) found = composite->find(name);
        }
        if (!found) continue;
        ui::TextBox* box = boxOf(found);
        if (!box) throw UserError("nobody can type into " + name + " of the window");
        box->setText(value);
        box->onLostFocus.raise();
        return true;
    }
    return false;
}

// A choice of a control on a page that offers the field (the activity details' QMOpprStatus,
// QMApptType, ...), made as the control's list takes it; a text it does not offer is refused.
bool chooseInControl(const outlook::InspectorPtr& window, const std::string& field, const std::string& value) {
    if (!runtime::ucase(field).starts_with("QM")) return false;
    for (const auto& page : window->modifiedFormPages()->list()) {
        for (const auto& control : page->controls()->list()) {
            const auto& object = control->object();
            runtime::Variant taken;
            if (!object || runtime::skipErrors({runtime::err::NotSupported}, [&] { taken = object->getProperty(field); })) {
                continue;
            }
            object->setProperty(field, value);
            taken = object->getProperty(field);
            if (taken.kind() == runtime::VariantKind::String &&
                !runtime::equalsNoCase(runtime::trim(taken.asString()), runtime::trim(value))) {
                throw UserError(field + " offers no \"" + value + "\"");
            }
            return true;
        }
    }
    return false;
}

// A button of the window's bars, else a custom action of its item, else a button of a control on
// its pages, by caption ('&' and case ignored).
void pressIn(OutlookActionContext& context, const outlook::InspectorPtr& window, const std::string& caption) {
    const std::string sought = runtime::replaceAll(caption, "&", "");
    if (window->commandBars()->findByCaption(sought)) return context.user.press(window, sought);
    if (auto action = window->currentItem()->actions()->find(sought)) {
        action->execute();
        return;
    }
    for (const auto& page : window->modifiedFormPages()->list()) {
        for (const auto& control : page->controls()->list()) {
            std::vector<ui::Control*> candidates{control->control()};
            if (auto* composite = dynamic_cast<ui::UserControl*>(control->control())) {
                for (auto* child : composite->controls()) candidates.push_back(child);
            }
            for (auto* candidate : candidates) {
                auto* button = dynamic_cast<ui::CommandButton*>(candidate);
                // A button without words ("...") is known by its tool tip.
                if (button && (runtime::equalsNoCase(runtime::replaceAll(button->caption(), "&", ""), sought) ||
                               runtime::equalsNoCase(button->toolTipText(), sought))) {
                    button->click();
                    return;
                }
            }
        }
    }
    throw UserError("the item window has no button " + caption);
}

std::vector<unsigned char> fileContent(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in || !std::filesystem::is_regular_file(file)) throw UserError("cannot read the file " + file);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

// Deleted Items holds items of every kind, and its filters know only the fields of mail: there the
// items are read one by one.
outlook::ItemPtr itemNamed(const outlook::FolderPtr& folder, const std::string& name) {
    // An activity's subject starts with its mark, "* " when done and two spaces otherwise.
    const std::vector<std::pair<const char*, std::string>> tries = {
        {"FileAs", name}, {"FullName", name}, {"Subject", name}, {"Subject", "  " + name}, {"Subject", "* " + name}};
    for (const auto& [property, text] : tries) {
        std::vector<outlook::ItemPtr> found;
        const auto unfiltered = runtime::skipErrors([&] {
            auto matches = folder->items()->restrict("[" + std::string(property) + "] = " + quotedForFilter(text));
            for (std::size_t i = 1; i <= matches->count(); ++i) found.push_back(matches->item(i));
        });
        if (unfiltered) {
            folder->items()->forEach([&](const outlook::ItemPtr& item) {
                runtime::skipErrors([&] {
                    if (runtime::equalsNoCase(runtime::trim(item->text(property)), runtime::trim(text))) found.push_back(item);
                });
            });
        }
        if (found.empty()) continue;
        if (found.size() > 1) {
            throw UserError(std::to_string(found.size()) + " items of " + folder->name() + " are named \"" + name + "\"");
        }
        return found.front();
    }
    throw UserError("there is no item \"" + name + "\" in " + folder->name());
}

// A task comes from the toolbar's New Task (shown on the calendar once saved); a note, which the
// toolbar does not make, from the mail client's own New.
void newItem(OutlookActionContext& context, const OutlookActionArgs& args) {
    const std::string kind = runtime::lcase(args.positionals[0]);
    if (kind != "account" && kind != "contact" && kind != "activity" && kind != "task" && kind != "note") {
        throw UserError("new makes an account, a contact, an activity, a task or a note, not " + args.positionals[0]);
    }
    if (kind == "note") {
        context.user.compose(outlook::ItemType::Note);
    } else {
        context.user.click(kind == "account"    ? "Account"
                           : kind == "contact"  ? "Contact"
                           : kind == "activity" ? "Activity"
                                                : "Task");
    }
    frontWindow(context);
    context.out << "Opened a new " << kind << (kind == "note" ? " window" : " form") << "\n";
}

// A contact of Contacts, else an account of Quillmark Accounts, by name.
void linkItem(OutlookActionContext& context, const OutlookActionArgs& args) {
    const std::string& name = args.positionals[0];
    auto window = frontWindow(context);
    const auto store = context.user.store();
    outlook::ItemPtr linked;
    try {
        linked = itemNamed(store->getDefaultFolder(outlook::DefaultFolder::Contacts), name);
    } catch (const UserError&) {
        linked = itemNamed(requireFolder(*store, "Quillmark Accounts"), name);
    }
    window->currentItem()->links()->add(linked);
    context.out << "Linked \"" << printable(itemName(*linked)) << "\"\n";
}

void openItem(OutlookActionContext& context, const OutlookActionArgs& args) {
    const auto folder = requireFolder(*context.user.store(), args.positionals[0]);
    const auto item = itemNamed(folder, args.positionals[1]);
    context.user.switchFolder(folder);
    context.user.select({item});
    if (!context.user.open(item)) throw UserError("the mail client did not open \"" + args.positionals[1] + "\"");
    context.out << "Opened \"" << printable(args.positionals[1]) << "\" from " << printable(folder->name()) << "\n";
}

void setField(OutlookActionContext& context, const OutlookActionArgs& args) {
    const std::string& assignment = args.positionals[0];
    const auto equals = assignment.find('=');
    if (equals == std::string::npos || equals == 0) throw UserError("set takes FIELD=VALUE, not " + assignment);
    const std::string field = runtime::trim(assignment.substr(0, equals));
    const std::string value = assignment.substr(equals + 1);
    auto window = frontWindow(context);
    if (!typeIntoControl(window, field, value) && !chooseInControl(window, field, value)) {
        context.user.type(window, field, value);
    }
    context.out << "Set " << printable(field) << " to \"" << printable(value) << "\"\n";
}

void attachFile(OutlookActionContext& context, const OutlookActionArgs& args) {
    const std::string& file = args.positionals[0];
    auto content = fileContent(file);
    auto window = frontWindow(context);
    const std::string name = std::filesystem::path(file).filename().string();
    window->currentItem()->attachments()->addContent(name, std::move(content));
    context.out << "Attached " << printable(name) << "\n";
}

// A save the system refused leaves its message, the window is closed without the changes, and
// the session ends with a failure.
void pressButton(OutlookActionContext& context, const OutlookActionArgs& args) {
    const std::string& caption = args.positionals[0];
    auto window = frontWindow(context);
    const auto item = window->currentItem();
    ui::User* person = ui::desktop().user();
    if (!person) throw UserError("nobody sits at the mail client");
    MessageWitness witness(*person);
    ui::desktop().setUser(&witness);
    struct Restore {
        ui::User* person;
        ~Restore() { ui::desktop().setUser(person); }
    } restore{person};
    pressIn(context, window, caption);
    const std::string plain = runtime::lcase(runtime::replaceAll(caption, "&", ""));
    const bool saving = plain == "save" || plain == "save and close";
    const bool refused = saving && (!item->saved() || (plain == "save and close" && window->isOpen()));
    if (refused && !witness.messages.empty()) {
        if (window->isOpen()) window->close(outlook::CloseMode::Discard);
        throw UserError(witness.messages.back());
    }
    context.out << "Pressed " << printable(runtime::replaceAll(caption, "&", "")) << "\n";
}

void closeWindow(OutlookActionContext& context, const OutlookActionArgs&) {
    auto window = frontWindow(context);
    if (!context.user.close(window)) throw UserError("the window was kept open");
    context.out << "Closed the window\n";
}

}  // namespace qm
