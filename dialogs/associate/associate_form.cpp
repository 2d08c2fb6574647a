/*
 * Runs the Associate window, which stores a chosen file against an account or a contact. The
 * constructor places the controls in three frames and wires each event to one handler, and opening
 * fills the type list and gives the name picker the database. chooseFile records the file's path,
 * title and length and shows its date and size. The picker and Advanced search fill picker_.QMId.
 * associateChosen checks the file, the owner and the title, hands them with the copy or move
 * choice to associateFile, and closes the window when that returns.
 */
#include "dialogs/associate/associate_form.h"

#include "common/harmless_failures.h"
#include "common/screen_texts.h"
#include "controls/namectl/qm_name.h"
#include "dialogs/associate/size_text.h"
#include "dialogs/searchdlg/search_engine.h"
#include "dialogs/searchdlg/search_types.h"
#include "platform/runtime/convert.h"
#include "platform/runtime/datetime.h"
#include "platform/runtime/error.h"
#include "platform/runtime/registry.h"
#include "platform/runtime/text.h"
#include "platform/ui/buttons.h"
#include "platform/ui/common_dialog.h"
#include "platform/ui/desktop.h"
#include "platform/ui/list_controls.h"
#include "platform/ui/message_box.h"
#include "platform/ui/static_controls.h"
#include "platform/ui/text_box.h"
#include "platform/win/installation.h"

#include <ctime>
#include <filesystem>
#include <sys/stat.h>

namespace associate {

namespace {

namespace fs = std::filesystem;

// Message texts, and the title used on every message box.
constexpr const char* ProductTitle = "Quillmark";
constexpr const char* NoFile = "Select a file to be associated ";
constexpr const char* NoAccount = "Select an Account to associate a file";
constexpr const char* NoContact = "Select a Contact to associate a file";
constexpr const char* OwnProgram = "Selected file cannot be associated";
constexpr const char* NoDocument = "Select a valid document to associate";

// All three frames share left 120 and width 5415; only the top and height differ.
ui::Frame& frame(ui::Form& form, const char* name, const char* tag, const char* caption, double top, double height) {
    auto& shown = form.addAt<ui::Frame>(name, 120, top, 5415, height);
    shown.setCaption(caption);
    shown.setTag(tag);
    return shown;
}

// With an index, the label becomes that element of a control array under one name; "Size__Lbl"
// gets elements 0, 1 and 2, of which size_ is 1 and unit_ is 2.
ui::Label& label(ui::Form& form, ui::Control& container, const char* name, const char* tag, const char* caption,
                 double left, double top, std::optional<int> index = std::nullopt) {
    auto& shown = index ? form.addElementAt<ui::Label>(name, *index, left, top, 1200, 255, &container)
                        : form.addAt<ui::Label>(name, left, top, 1200, 255, &container);
    shown.setCaption(caption);
    shown.setTag(tag);
    return shown;
}

// The file's last change, in the user's general date form (FileDateTime).
std::string fileDateTime(const fs::path& file) {
    // If the file cannot be read by stat, the result is an empty string and the date label stays
    // blank.
    struct stat status {};
    if (::stat(file.c_str(), &status) != 0) return {};
    std::tm local{};
    ::localtime_r(&status.st_mtime, &local);
    return runtime::generalDate(runtime::makeDateTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                                                      local.tm_hour, local.tm_min, local.tm_sec));
}

// A chosen path names a file of this machine's installation ("C:\\Files\\a.doc"), or a file of the
// host by its absolute path.
fs::path chosenFile(const std::string& path) {
    // A path that starts with '/' is used as it is; any other path is resolved through the
    // installation.
    if (path.starts_with('/')) return fs::path(path);
    return win::installation().resolve(path);
}

}  // namespace

// The order of these initialisers matters: a frame is created inside one initialiser and then
// fetched by name in the next ones, so Fldt__Frm and Assto__Frm must exist before size_, unit_,
// picker_ and search_ are built.
Associate::Associate(std::string dataDrive, dao::DatabasePtr database)
    : ui::Form("Associate"),
      dataDrive_(std::move(dataDrive)),
      database_(std::move(database)),
      file_(addAt<ui::TextBox>("Asft__Txt", 120, 120, 3855, 285)),
      chooser_(addAt<ui::CommandButton>("Asft__Cmd", 4080, 105, 1455, 315)),
      dialog_(addAt<ui::CommonDialog>("Open__Dlg", 0, 0, 0, 0)),
      date_(addAt<ui::Label>("Name__Lbl", 1440, 240, 3855, 255,
                             &frame(*this, "Fldt__Frm", "6", "File details", 540, 975))),
      size_(label(*this, get<ui::Frame>("Fldt__Frm"), "Size__Lbl", "", "", 1440, 600, 1)),
      unit_(label(*this, get<ui::Frame>("Fldt__Frm"), "Byte__Lbl", "", "", 2760, 600, 2)),
      type_(addAt<ui::ComboBox>("Type__Com", 1440, 240, 2055, 315,
                                &frame(*this, "Assto__Frm", "9", "Associate it to", 1620, 1455))),
      picker_(addAt<namectl::QMName>("Srch__Txt", 1440, 660, 3855, 285, &get<ui::Frame>("Assto__Frm"))),
      search_(addAt<ui::CommandButton>("Adsr__Cmd", 3600, 1020, 1695, 315, &get<ui::Frame>("Assto__Frm"))),
      copy_(addAt<ui::OptionButton>("Copy__Opt", 120, 180, 5175, 255,
                                    &frame(*this, "Frame1", "", "", 3180, 735))),
      move_(addAt<ui::OptionButton>("Move__Opt", 120, 420, 5175, 255, &get<ui::Frame>("Frame1"))),
      okay_(addAt<ui::CommandButton>("Okay__Cmd", 3360, 4020, 1035, 375)),
      close_(addAt<ui::CommandButton>("Canc__Cmd", 4500, 4020, 1035, 375)) {
    move(0, 0, 5775, 4905);
    setCaption("Associate file to");
    setTag("4");
    auto& details = get<ui::Frame>("Fldt__Frm");
    label(*this, details, "Auth__Lbl", "7", "Created On", 120, 240);
    label(*this, details, "Size__Lbl", "8", "Size", 120, 600, 0);
    auto& owner = get<ui::Frame>("Assto__Frm");
    label(*this, owner, "Type__Lbl", "10", "Type", 120, 240);
    label(*this, owner, "Srch__Lbl", "11", "Search for", 120, 660);
    chooser_.setCaption("&Associate file");
    chooser_.setTag("5");
    search_.setCaption("Advanced &search");
    search_.setTag("12");
    type_.setStyle(ui::vbComboDropdownList);
    copy_.setCaption("Copy file to Quillmark location");
    copy_.setTag("15");
    move_.setCaption("Move file to Quillmark location");
    move_.setTag("16");
    okay_.setCaption("&OK");
    okay_.setTag("13");
    // Enter triggers OK and Escape triggers Close.
    okay_.setDefault(true);
    close_.setCancel(true);
    // The unit label stays hidden until a file has been measured.
    unit_.setVisible(false);

    connections_.push_back(onLoad.connect([this] { opening(); }));
    // A typed '|' is discarded by setting the key to 0.
    connections_.push_back(file_.onKeyPress.connect([](int& key) {
        if (key == '|') key = 0;
    }));
    connections_.push_back(chooser_.onClick.connect([this] { chooseFile(); }));
    connections_.push_back(type_.onClick.connect([this] { typeChanged(); }));
    connections_.push_back(picker_.QmNameLostFocus.connect([this] { pickerLeft(); }));
    connections_.push_back(search_.onClick.connect([this] { advancedSearch(); }));
    connections_.push_back(okay_.onClick.connect([this] { associateChosen(); }));
    connections_.push_back(close_.onClick.connect([this] { close(); }));
}

Associate::~Associate() = default;

bool Associate::contactChosen() const { return type_.text() == "Contact"; }

// Localisation and the picker setup may fail without effect. The type list then gets two items
// with Account selected.
void Associate::opening() {
    common::endQuietly([this] {
        common::passHarmless([this] { common::localiseWindow(*this); });
        common::passHarmless([this] {
            picker_.QMId = std::string();
            picker_.setIsDbPassed(true);
            picker_.setDaoDatabase(database_);
        });
        type_.addItem("Account");
        type_.addItem("Contact");
        close_.setCaption("&Close");
        type_.setListIndex(0);
        // A stored file that lands nowhere is no association: copying is the choice until changed.
        copy_.setValue(true);
        // The picker loads last, once the database has been given to it.
        common::passHarmless([this] { picker_.Load(); });
    });
}

// With CancelError off, cancelling the dialog leaves the file name empty instead of raising. The
// early return then keeps any earlier choice.
void Associate::chooseFile() {
    common::endQuietly([this] {
        dialog_.setFilter("All files (*.*)|*.*");
        dialog_.setCancelError(false);
        dialog_.setFileName("");
        dialog_.showOpen();
        if (dialog_.fileName().empty()) return;
        file_.setText(dialog_.fileName());
        path_ = runtime::trim(dialog_.fileName());
        title_ = dialog_.fileTitle();
        const fs::path chosen = chosenFile(path_);
        std::error_code failed;
        // The error_code overloads keep filesystem errors from throwing; a missing or non-regular
        // file gets length 0.
        length_ = fs::is_regular_file(chosen, failed) ? fs::file_size(chosen, failed) : 0;
        date_.setCaption(fileDateTime(chosen));
        // sizeText splits the length into a number and a unit, each shown in its own label.
        const SizeText shown = sizeText(length_);
        size_.setCaption(shown.size);
        unit_.setCaption(shown.unit);
        unit_.setVisible(true);
    });
}

// A type change clears the name and id, so an id of the other kind cannot carry over.
void Associate::typeChanged() {
    common::endQuietly([this] {
        picker_.QMId = std::string();
        picker_.setQMName("");
    });
}

void Associate::pickerLeft() {
    common::endQuietly([this] {
        if (runtime::trim(picker_.sName()).empty() || type_.listIndex() < 0) return;
        picker_.QMType = contactChosen() ? searchdlg::Contact : searchdlg::Account;
        picker_.GetRecords();
    });
}

// Drives the engine only by member names. The picker then takes whatever QMName and QMId the
// engine reports, with no check of how the dialog ended.
void Associate::advancedSearch() {
    common::endQuietly([this] {
        auto engine = runtime::registry().createObject(searchdlg::SearchEngineClassId);
        engine->setProperty("QMType", contactChosen() ? searchdlg::Contact : searchdlg::Account);
        engine->setProperty("QMSearchField", std::string(contactChosen() ? "Contact" : "Account"));
        engine->setProperty("IsDbPassed", true);
        engine->setProperty("DaoDatabase", runtime::ObjectPtr(database_));
        engine->setProperty("QMSearchOper", static_cast<int>(searchdlg::QMLike));
        std::vector<runtime::Variant> none;
        engine->invoke("Load", none);
        picker_.setQMName(runtime::textOrEmpty(engine->getProperty("QMName")));
        picker_.QMId = engine->getProperty("QMId");
        engine->invoke("UnloadForms", none);
    });
}

// After the message, focus returns to the chooser and the box, path and title are cleared, so a
// new file must be picked.
void Associate::refuseFile(const char* message) {
    ui::msgBox(message, ui::vbOKOnly, ProductTitle);
    runtime::skipErrors([this] { chooser_.setFocus(); });
    file_.setText("");
    path_.clear();
    title_.clear();
}

void Associate::associateChosen() {
    ui::desktop().setMousePointer(ui::vbHourglass);
    common::endQuietly([this] {
        // Both are required: text typed into the box without the dialog leaves path_ empty.
        if (runtime::trim(file_.text()).empty() || path_.empty()) {
            ui::msgBox(NoFile, ui::vbOKOnly, ProductTitle);
            return;
        }
        if (runtime::textOrEmpty(picker_.QMId).empty()) {
            ui::msgBox(contactChosen() ? NoContact : NoAccount, ui::vbOKOnly, ProductTitle);
            return;
        }
        // The title is trimmed and upper-cased before the comparison, so "associate.exe " is
        // refused as well.
        const std::string title = runtime::ucase(runtime::trim(title_));
        if (title == "ASSOCIATE.EXE" || title == "ASSOCIATE") return refuseFile(OwnProgram);
        if (title.empty()) return refuseFile(NoDocument);
        try {
            // Raised inside the try, so this description also lands in failure_.
            if (!database_) runtime::raise(runtime::err::ObjectNotSet, "The database is not open.");
            stored_ = associateFile(*database_, dataDrive_,
                                    {.source = chosenFile(path_),
                                     .title = title_,
                                     .length = length_,
                                     .owner = {.contact = contactChosen(),
                                               .id = runtime::textOrEmpty(picker_.QMId),
                                               .name = picker_.qmName()},
                                     .move = move_.value()});
        } catch (const runtime::RuntimeError& error) {
            // Keeps the description and rethrows. close is skipped, so the window stays open.
            failure_ = error.description();
            throw;
        }
        close();
    });
    // Resets the pointer after the early returns as well.
    ui::desktop().setMousePointer(ui::vbDefault);
}

// Resets the mouse pointer before unloading, so Close never leaves the hourglass behind.
void Associate::close() {
    ui::desktop().setMousePointer(ui::vbDefault);
    unload();
}

}  // namespace associate
