/*
 * Lets the user attach a note, identified by an entry id, to an Account or a Contact and records
 * the choice. The type combo sets which kind is searched. The picker searches when it loses focus
 * with a name typed, or is filled from an advanced-search object made through the registry. Either
 * way picker_.QMId holds the chosen id. OK checks that id, then writeRows inserts or updates the
 * QMNOTES row and the NOTE row in QMAUDIT for the entry.
 */
#include "dialogs/notesdlg/notes_form.h"

#include "common/harmless_failures.h"
#include "controls/namectl/qm_name.h"
#include "db/sql_text.h"
#include "dialogs/searchdlg/search_engine.h"
#include "dialogs/searchdlg/search_types.h"
#include "platform/runtime/convert.h"
#include "platform/runtime/error.h"
#include "platform/runtime/registry.h"
#include "platform/runtime/text.h"
#include "platform/ui/buttons.h"
#include "platform/ui/desktop.h"
#include "platform/ui/list_controls.h"
#include "platform/ui/message_box.h"
#include "platform/ui/static_controls.h"
#include "platform/win/clock.h"

#include <optional>

namespace notesdlg {

namespace {

constexpr const char* ProductTitle = "Quillmark";
constexpr const char* Title = "Note Attachment";
// The caption shows at most this many characters of the trimmed note. For example, "Quarterly
// review notes" shows as "Note Attachment - Quarterly revie".
constexpr std::size_t TitleLength = 15;
// Caps both the history summary and the entry id written on insert.
constexpr std::size_t SummaryLength = 255;

// Each label is 1695 by 255, placed inside the given container.
void label(ui::Form& form, ui::Control& container, const char* name, const char* caption, double left, double top) {
    form.addAt<ui::Label>(name, left, top, 1695, 255, &container).setCaption(caption);
}

// The summary a history row shows of a note: the three characters names and summaries never hold
// become blanks, so the text keeps its length.
std::string summaryOf(const std::string& notes) {
    std::string cleaned = notes;
    for (char& c : cleaned) {
        if (c == '|' || c == '\'' || c == '"') c = ' ';
    }
    // Replacing keeps the length, so the cut falls where it would have. A 300-character note keeps
    // its first 255.
    return runtime::left(cleaned, SummaryLength);
}

// Raises ObjectNotSet rather than dereferencing. After a failed open, each later saveStep then
// fails on its own and is skipped.
dao::Recordset& rowsOf(const dao::RecordsetPtr& rows) {
    if (!rows) runtime::raise(runtime::err::ObjectNotSet);
    return *rows;
}

// While saving, the harmless failures pass; any other ends the save with the window open.
void saveStep(const std::function<void()>& step) {
    runtime::skipErrors({runtime::err::TypeMismatch, runtime::err::ObjectNotSet, runtime::err::InvalidUseOfNull}, step);
}

}  // namespace

// The frame is made inside type_'s initializer because it must exist before the combo, picker and
// button placed in it. Later members find it by name.
Notesassociation::Notesassociation(std::string entryId, std::string notes, dao::DatabasePtr database)
    : ui::Form("Notesassociation"),
      entryId_(std::move(entryId)),
      notes_(std::move(notes)),
      database_(std::move(database)),
      type_(addAt<ui::ComboBox>("Type__Com", 120, 480, 1695, 315,
                                &addAt<ui::Frame>("Atch__Frm", 60, 120, 5085, 1455))),
      picker_(addAt<namectl::QMName>("Srch__Txt", 1920, 480, 3015, 300, &get<ui::Frame>("Atch__Frm"))),
      search_(addAt<ui::CommandButton>("Adsr__Cmd", 120, 960, 1675, 375, &get<ui::Frame>("Atch__Frm"))),
      dontAttach_(addAt<ui::CommandButton>("Dnat__Cmd", 1440, 1680, 1200, 375)),
      okay_(addAt<ui::CommandButton>("Okay__Cmd", 2760, 1680, 1200, 375)) {
    move(0, 0, 5265, 2115);
    setFont({.name = "Tahoma", .size = 8.25, .bold = false, .italic = false, .underline = false});
    auto& frame = get<ui::Frame>("Atch__Frm");
    frame.setCaption("Attach Note to");
    label(*this, frame, "Type__Lbl", "Type", 120, 240);
    label(*this, frame, "Srch__Lbl", "Search for", 1920, 240);
    type_.setStyle(ui::vbComboDropdownList);
    search_.setCaption("&Advanced search");
    dontAttach_.setCaption("&Do not attach");
    dontAttach_.setCancel(true);
    okay_.setCaption("&OK");
    okay_.setDefault(true);
    const std::string shown = runtime::left(runtime::trim(notes_), TitleLength);
    setCaption(shown.empty() ? Title : std::string(Title) + " - " + shown);

    connections_.push_back(onLoad.connect([this] { opening(); }));
    connections_.push_back(onActivate.connect([this] { common::endQuietly([this] { picker_.Load(); }); }));
    connections_.push_back(type_.onClick.connect([this] { typeChanged(); }));
    connections_.push_back(picker_.QmNameLostFocus.connect([this] { pickerLeft(); }));
    connections_.push_back(search_.onClick.connect([this] { advancedSearch(); }));
    connections_.push_back(okay_.onClick.connect([this] { attach(); }));
    connections_.push_back(dontAttach_.onClick.connect([this] { doNotAttach(); }));
}

Notesassociation::~Notesassociation() = default;

// listIndex is negative when no item is chosen.
bool Notesassociation::typeChosen() const { return type_.listIndex() >= 0; }

bool Notesassociation::contactChosen() const { return type_.text() == "Contact"; }

void Notesassociation::keepOnTop(bool topmost) { ui::desktop().setTopmost(*this, topmost); }

// Hands the form's database to the picker before activation loads it. It then lists the two types
// with Account chosen and puts the form on top.
void Notesassociation::opening() {
    common::endQuietly([this] {
        common::passHarmless([this] {
            picker_.setIsDbPassed(true);
            picker_.setDaoDatabase(database_);
        });
        type_.addItem("Account");
        type_.addItem("Contact");
        type_.setListIndex(0);
        keepOnTop(true);
    });
}

// Clears both the id and the name, so an id found under one type is not kept for the other.
void Notesassociation::typeChanged() {
    common::endQuietly([this] {
        picker_.QMId = std::string();
        picker_.setQMName("");
    });
}

// Searches only with a type chosen and a non-blank name typed. The form drops topmost around
// GetRecords and takes it back afterwards.
void Notesassociation::pickerLeft() {
    common::endQuietly([this] {
        if (runtime::trim(picker_.sName()).empty() || !typeChosen()) return;
        picker_.QMType = contactChosen() ? searchdlg::Contact : searchdlg::Account;
        keepOnTop(false);
        picker_.GetRecords();
        keepOnTop(true);
    });
}

// Sets up the registry object by property name: the chosen type, a like-search, and the form's
// database. It then runs the object and copies its QMName and QMId into the picker before
// UnloadForms.
void Notesassociation::advancedSearch() {
    common::endQuietly([this] {
        if (!typeChosen()) return;
        auto engine = runtime::registry().createObject(searchdlg::SearchEngineClassId);
        engine->setProperty("QMType", contactChosen() ? searchdlg::Contact : searchdlg::Account);
        engine->setProperty("QMSearchField", std::string(contactChosen() ? "Contact" : "Account"));
        engine->setProperty("IsDbPassed", true);
        engine->setProperty("DaoDatabase", runtime::ObjectPtr(database_));
        engine->setProperty("QMSearchOper", static_cast<int>(searchdlg::QMLike));
        keepOnTop(false);
        std::vector<runtime::Variant> none;
        engine->invoke("Load", none);
        picker_.setQMName(runtime::textOrEmpty(engine->getProperty("QMName")));
        picker_.QMId = engine->getProperty("QMId");
        engine->invoke("UnloadForms", none);
        keepOnTop(true);
    });
}

// A blank id shows, for Contact, "To attach this note to the Contact" then a carriage return and
// "a valid entry is mandatory", and the window stays open.
void Notesassociation::attach() {
    common::endQuietly([this] {
        if (!typeChosen()) return;
        if (runtime::trim(runtime::textOrEmpty(picker_.QMId)).empty()) {
            ui::msgBox("To attach this note to the " + runtime::trim(type_.text()) + "\r a valid entry is mandatory",
                       ui::vbInformation, ProductTitle);
            return;
        }
        // Errors outside saveStep's list leave writeRows, and endQuietly then ends the handler
        // before unload, so the window stays open.
        writeRows();
        unload();
    });
}

// Both rows are keyed on the entry id; each is inserted when missing and edited otherwise. Each
// step runs through saveStep, so after a skipped failure the later steps still run.
void Notesassociation::writeRows() {
    if (!database_) runtime::raise(runtime::err::ObjectNotSet, "The database is not open.");
    auto& database = *database_;
    const std::string type = runtime::trim(type_.text());
    const std::string id = runtime::textOrEmpty(picker_.QMId);
    const std::string name = picker_.qmName();
    const std::string summary = runtime::trim(summaryOf(notes_));
    // The queries use entryId_ in full, while an insert writes only its first 255 characters.
    const std::string entryId = runtime::left(entryId_, SummaryLength);

    dao::RecordsetPtr note;
    saveStep([&] { note = database.CreateDynaset("Select * from QMNOTES where EntryId = " + db::sqlText(entryId_)); });
    saveStep([&] {
        if (rowsOf(note).Eof()) {
            rowsOf(note).AddNew();
            rowsOf(note)["Entryid"] = entryId;
        } else {
            rowsOf(note).Edit();
        }
    });
    saveStep([&] { rowsOf(note)["Type"] = type; });
    saveStep([&] { rowsOf(note)["NameId"] = id; });
    saveStep([&] { rowsOf(note).Update(); });
    saveStep([&] { rowsOf(note).Close(); });

    dao::RecordsetPtr history;
    saveStep([&] {
        history = database.CreateDynaset("Select * from QMAUDIT where EntryId = " + db::sqlText(entryId_) +
                                         " and TYPE = 'NOTE'");
    });
    saveStep([&] {
        if (rowsOf(history).Eof()) {
            rowsOf(history).AddNew();
            rowsOf(history)["EntryId"] = entryId;
            // Date is set only when the row is inserted. CreatedOn and CreatedTime change on every
            // save.
            rowsOf(history)["Date"] = win::today();
        } else {
            rowsOf(history).Edit();
        }
    });
    saveStep([&] {
        // A Contact fills Contact and Contactid, and an Account fills Account and Accountid. The
        // other pair keeps its earlier values.
        rowsOf(history)[contactChosen() ? "Contact" : "Account"] = name;
        rowsOf(history)[contactChosen() ? "Contactid" : "Accountid"] = id;
    });
    saveStep([&] { rowsOf(history)["Type"] = std::string("NOTE"); });
    saveStep([&] { rowsOf(history)["Summary"] = summary; });
    saveStep([&] { rowsOf(history)["CreatedOn"] = win::today(); });
    saveStep([&] { rowsOf(history)["CreatedTime"] = win::timeOfDay(); });
    saveStep([&] { rowsOf(history).Update(); });
    saveStep([&] { rowsOf(history).Close(); });
}

// Closes without writing anything, and the entry id is cleared first.
void Notesassociation::doNotAttach() {
    common::endQuietly([this] {
        entryId_.clear();
        unload();
    });
}

}  // namespace notesdlg
