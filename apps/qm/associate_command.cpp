// qm associate: files put into the attachment store and the history of an account or contact by
// the program associate, driven as a person drives it: the file chosen, the type and name given to
// the name picker, copy or move, OK. One run of the program per file, as the program does one
// association per run; every file is checked before the first is stored.

#include "apps/qm/commands.h"
#include "apps/qm/printable/printable.h"
#include "apps/qm/required_installation.h"
#include "apps/qm/search_window_users.h"
#include "apps/qm/terminal_answers.h"

#include "controls/namectl/qm_name.h"
#include "dialogs/associate/associate_program.h"
#include "platform/ui/buttons.h"
#include "platform/ui/desktop.h"
#include "platform/ui/form.h"
#include "platform/ui/list_controls.h"
#include "platform/ui/terminal_user.h"
#include "platform/runtime/text.h"
#include "platform/ui/text_box.h"
#include "platform/win/installation.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>

namespace qm {

namespace {

namespace fs = std::filesystem;

struct AssociateRequest {
    std::vector<std::string> files;
    std::string account, contact;
    bool move = false;
    std::vector<std::string> answers;
};

// The person at the window Associate: the file chosen, the record named in the name picker
// (several of that name go to the search window), copy or move, OK. A refusal is kept and the
// window closed.
class AtTheAssociateWindow : public NamedRowPicker {
public:
    AtTheAssociateWindow(ui::User& person, std::string file, bool contact, const std::string& name, bool move)
        : NamedRowPicker(person, name), file_(std::move(file)), contact_(contact), name_(name), move_(move) {}

    int answer(const ui::MessageBox& box) override {
        lastBox_ = box.prompt;
        return NamedRowPicker::answer(box);
    }
    std::optional<std::string> chooseFile(const ui::FileRequest&) override { return file_; }
    void actIn(ui::Form& window) override {
        if (window.name() != "Associate") return NamedRowPicker::actIn(window);
        window.get<ui::CommandButton>("Asft__Cmd").click();
        window.get<ui::ComboBox>("Type__Com").choose(contact_ ? "Contact" : "Account");
        auto& picker = window.get<namectl::QMName>("Srch__Txt");
        picker.nameBox().setFocus();
        picker.nameBox().type(name_);
        window.pressTab();
        window.get<ui::OptionButton>(move_ ? "Move__Opt" : "Copy__Opt").setValue(true);
        window.get<ui::CommandButton>("Okay__Cmd").click();
        if (window.visible()) window.get<ui::CommandButton>("Canc__Cmd").click();
    }
    const std::string& lastBox() const { return lastBox_; }

private:
    std::string file_;
    bool contact_;
    std::string name_;
    bool move_;
    std::string lastBox_;
};

// A file the program can store: there, not a directory, readable.
void checkReadable(const std::string& file) {
    std::error_code failed;
    const auto status = fs::status(file, failed);
    if (!fs::exists(status)) throw UserError("cannot read " + file + ": No such file or directory");
    if (fs::is_directory(status)) throw UserError(file + " is a directory, not a file");
    std::ifstream in(file, std::ios::binary);
    if (!in) throw UserError("cannot read " + file + ": " + std::strerror(errno));
}

void run(const AssociateRequest& request, const GlobalOptions& options) {
    for (const auto& file : request.files) checkReadable(file);
    const InstalledProfile installed = requireInstallation(options);
    win::ScopedInstallation scope(installed.installation);
    ui::TerminalUser person(answeringOptions(request.answers, "TEXT=BUTTON or TEXT=ROW"), ui::Terminal::standard());
    const bool contact = !request.contact.empty();
    const std::string& name = contact ? request.contact : request.account;
    const std::string kind = contact ? "contact" : "account";
    for (const auto& file : request.files) {
        AtTheAssociateWindow actor(person, fs::absolute(file).string(), contact, name, request.move);
        ui::ScopedDesktop desktop(actor);
        const associate::ProgramRun result = associate::runProgram();
        if (!result.failure.empty()) throw UserError(file + " was not stored: " + result.failure);
        if (!result.stored) {
            const std::string& refused = actor.lastBox();
            if (refused == "Select an Account to associate a file" || refused == "Select a Contact to associate a file") {
                throw UserError("no " + kind + " \"" + name + "\" was found or chosen");
            }
            throw UserError(file + " was not stored" + (refused.empty() ? "" : ": " + runtime::trim(refused)));
        }
        std::cout << (request.move ? "Moved " : "Copied ") << file << " to D:\\Documents\\" << result.stored->storeName
                  << " for the " << kind << " \"" << printable(name) << "\"\n";
    }
}

}  // namespace

void defineAssociateCommand(CLI::App& command, const GlobalOptions& options) {
    auto request = std::make_shared<AssociateRequest>();
    command.add_option("FILE", request->files, "The files to associate")->required();
    auto* account = command.add_option("--account", request->account, "The account, as typed into the name picker");
    auto* contact = command.add_option("--contact", request->contact, "The contact, as typed into the name picker");
    account->excludes(contact);
    command.add_flag("--move", request->move, "Move the files into the store (else they are copied)");
    command.add_option("--answer", request->answers, "Answer the question holding TEXT with BUTTON or ROW");
    command.callback([request, &options] {
        if (request->account.empty() && request->contact.empty()) {
            throw CLI::ValidationError("--account", "give --account NAME or --contact NAME");
        }
        run(*request, options);
    });
}

}  // namespace qm
