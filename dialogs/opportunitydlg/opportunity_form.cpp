/*
 * Builds the "Create opportunity" window in code and adds one QMOPPORTUNITY row when OK is
 * pressed. The constructor lays out the controls and connects their events, and the form's load
 * event runs opening, which prepares the picker with the shared database and fills the probability
 * and currency lists. The value box filters keys and reformats its text on leaving, and leaving
 * the picker runs an account search. The "..." button opens the master data window and then
 * refills the currencies. OK checks the name and account before writing, then closes through
 * cancel, which also closes the empty recordset opened at load.
 */
#include "dialogs/opportunitydlg/opportunity_form.h"

#include "common/code_generator.h"
#include "common/harmless_failures.h"
#include "common/list_entries.h"
#include "common/screen_texts.h"
#include "controls/namectl/qm_name.h"
#include "platform/runtime/convert.h"
#include "platform/runtime/registry.h"
#include "platform/runtime/text.h"
#include "platform/ui/buttons.h"
#include "platform/ui/desktop.h"
#include "platform/ui/list_controls.h"
#include "platform/ui/message_box.h"
#include "platform/ui/static_controls.h"
#include "platform/ui/text_box.h"
#include "platform/win/clock.h"

namespace opportunitydlg {

namespace {

constexpr const char* ProductTitle = "Quillmark";
constexpr const char* OpportunityMandatory = "Entry of Opportunity for creating an opportunity is mandatory";
constexpr const char* AccountMandatory = "Entry of Account is mandatory while creating as opportunity";
constexpr std::string_view MasterClassId = "QMMasterDll.QMMaster";
constexpr int QMCurrency = 2;

void label(ui::Form& form, const char* name, const char* tag, const char* caption, double left, double top,
           double width) {
    auto& shown = form.addAt<ui::Label>(name, left, top, width, 255);
    shown.setCaption(caption);
    shown.setTag(tag);
}

// Key codes for |, ' and " are swallowed by setting the key to 0. A typed `Big "crate" deal` is
// therefore stored as "Big crate deal".
bool refusedInNames(int key) { return key == '|' || key == '\'' || key == '"'; }

}  // namespace

FrmQMOpportunity::FrmQMOpportunity(std::string accountName, std::string accountId, dao::DatabasePtr database)
    : ui::Form("FrmQMOpportunity"),
      accountName_(std::move(accountName)),
      accountId_(std::move(accountId)),
      database_(std::move(database)),
      name_(addAt<ui::TextBox>("Oppr__Txt", 1200, 120, 3895, 285)),
      picker_(addAt<namectl::QMName>("QMName__Txt", 1200, 480, 3895, 285)),
      probability_(addAt<ui::ComboBox>("Prob__Com", 1200, 840, 1095, 315)),
      value_(addAt<ui::TextBox>("Valu__Txt", 1200, 1185, 1095, 285)),
      currency_(addAt<ui::ComboBox>("Curr__Com", 3480, 1200, 1335, 315)),
      currencyButton_(addAt<ui::CommandButton>("Curr__Cmd", 4800, 1230, 295, 270)),
      notes_(addAt<ui::TextBox>("Note__Txt", 120, 1560, 4975, 1575)),
      okay_(addAt<ui::CommandButton>("Okay__Cmd", 3040, 3240, 975, 375)),
      cancel_(addAt<ui::CommandButton>("Canc__Cmd", 4120, 3240, 975, 375)) {
    move(0, 0, 5208, 3696);
    setCaption("Create opportunity");
    setTag("28");
    setFont({.name = "Tahoma", .size = 8.4, .bold = false, .italic = false, .underline = false});
    label(*this, "Label1", "20", "Opportunity", 120, 135, 975);
    label(*this, "Label2", "19", "Account", 120, 495, 975);
    label(*this, "Label5", "26", "Probability", 120, 870, 975);
    label(*this, "Label4", "27", "Value", 120, 1200, 975);
    label(*this, "Label3", "25", "Currency type", 2400, 1230, 1095);
    name_.setMaxLength(80);
    probability_.setStyle(ui::vbComboDropdownList);
    currency_.setStyle(ui::vbComboDropdownList);
    value_.setMaxLength(12);
    value_.setAlignment(1);
    currencyButton_.setCaption("...");
    currencyButton_.setToolTipText("Currency Type");
    notes_.setMultiLine(true);
    okay_.setCaption("&OK");
    okay_.setTag("13");
    okay_.setDefault(true);
    cancel_.setCaption("&Cancel");
    cancel_.setTag("14");
    cancel_.setCancel(true);

    connections_.push_back(onLoad.connect([this] { opening(); }));
    connections_.push_back(name_.onKeyPress.connect([](int& key) {
        if (refusedInNames(key)) key = 0;
    }));
    connections_.push_back(value_.onKeyPress.connect([this](int& key) {
        // The current text and the key decide together. In the tests, typing "1.2.3x" leaves
        // "1.23", so the second point, the later digit and the letter are all refused.
        if (!common::amountKeyAccepted(value_.text(), key)) key = 0;
    }));
    connections_.push_back(value_.onLostFocus.connect([this] {
        // On leaving, the text is converted and reformatted, for example "1234.5" becomes
        // "1,234.50". Any failure during the conversion is passed over, and the text then stays as
        // typed.
        runtime::skipErrors([this] { value_.setText(common::amountText(runtime::toDouble(value_.text()))); });
    }));
    connections_.push_back(picker_.QmNameLostFocus.connect([this] { pickerLeft(); }));
    connections_.push_back(currencyButton_.onClick.connect([this] { addCurrency(); }));
    connections_.push_back(okay_.onClick.connect([this] { save(); }));
    connections_.push_back(cancel_.onClick.connect([this] { cancel(); }));
}

FrmQMOpportunity::~FrmQMOpportunity() = default;

dao::Database& FrmQMOpportunity::database() const {
    // Raises ObjectNotSet when no database was given; opening does not pass that failure over, so
    // it ends opening quietly.
    if (!database_) runtime::raise(runtime::err::ObjectNotSet);
    return *database_;
}

void FrmQMOpportunity::opening() {
    common::endQuietly([this] {
        // Only these three conditions are passed over within a step. Any other failure ends the
        // whole of opening through endQuietly.
        auto passing = [](const std::function<void()>& step) {
            runtime::skipErrors({runtime::err::NoCurrentRecord, runtime::err::TypeMismatch,
                                 runtime::err::InvalidUseOfNull},
                                step);
        };
        ui::desktop().setMousePointer(ui::vbHourglass);
        passing([this] { common::localiseWindow(*this); });
        passing([this] {
            // The picker uses the form's own database instead of opening one.
            picker_.setIsDbPassed(true);
            picker_.setDaoDatabase(database_);
            picker_.Load();
            // An account given by the caller is shown with its id and fixed by disabling the
            // picker. Otherwise the person picks one.
            if (!accountName_.empty()) {
                picker_.setQMName(accountName_);
                picker_.QMId = accountId_;
                picker_.setEnabled(false);
            }
        });
        // The loop yields "10 %" through "100 %" by appending "0 %" to 1..10.
        for (int i = 1; i <= 10; ++i) probability_.addItem(std::to_string(i) + "0 %");
        // The condition "1=2" matches no row. empty_ stays open until cancel closes it.
        passing([this] { empty_ = database().CreateDynaset("Select * from qmopportunity where 1=2 "); });
        ui::desktop().setMousePointer(ui::vbDefault);
        passing([this] { fillCurrencies(); });
    });
}

void FrmQMOpportunity::fillCurrencies() {
    auto rows = database().CreateSnapshot("Select * from QMControl where Type = 'Currency' order by Value");
    // When no currency exists the method returns before clearing, so the current list is kept.
    if (rows->Eof()) return;
    currency_.clear();
    for (; !rows->Eof(); rows->MoveNext()) {
        // Each entry is the value padded and followed by its code, as the tests show: "EUR" plus
        // 97 blanks plus "9EUR". That is why save keeps only the first 90 characters, trimmed.
        currency_.addItem(common::listEntry(runtime::textOrEmpty((*rows)["Value"].Value()),
                                            runtime::textOrEmpty((*rows)["CODE"].Value())));
    }
    rows->Close();
}

void FrmQMOpportunity::pickerLeft() {
    common::endQuietly([this] {
        // A blank name starts no search. Otherwise the accounts are searched for the typed text,
        // so "o'n" finds "O'Neil Ltd".
        if (runtime::trim(picker_.sName()).empty()) return;
        picker_.QMType = searchdlg::Account;
        picker_.GetRecords();
    });
}

void FrmQMOpportunity::addCurrency() {
    common::endQuietly([this] {
        auto master = runtime::registry().createObject(MasterClassId);
        master->setProperty("QMType", QMCurrency);
        std::vector<runtime::Variant> none;
        master->invoke("Load", none);
        // Capturing the count and the chosen text must happen before the refill, because
        // fillCurrencies clears the list. Adding YEN grows the list from 2 to 3 and selects index
        // 2.
        runtime::skipErrors([&] { master->invoke("UnloadForms", none); });
        const int before = currency_.listCount();
        const std::string chosen = currency_.text();
        fillCurrencies();
        if (currency_.listCount() > before) return currency_.setListIndex(currency_.listCount() - 1);
        // Refilling empties the choice; a list that did not grow keeps the one the person made.
        for (int i = 0; i < currency_.listCount(); ++i) {
            if (!chosen.empty() && currency_.list(i) == chosen) currency_.setListIndex(i);
        }
    });
}

void FrmQMOpportunity::save() {
    common::endQuietly([this] {
        ui::desktop().setMousePointer(ui::vbHourglass);
        // The name is checked before the account. Each refusal resets the pointer and moves focus
        // to the failing box, and the window stays open.
        if (runtime::trim(name_.text()).empty()) {
            ui::msgBox(OpportunityMandatory, ui::vbInformation, ProductTitle);
            ui::desktop().setMousePointer(ui::vbDefault);
            runtime::skipErrors([this] { name_.setFocus(); });
            return;
        }
        if (picker_.qmName().empty()) {
            ui::msgBox(AccountMandatory, ui::vbInformation, ProductTitle);
            ui::desktop().setMousePointer(ui::vbDefault);
            runtime::skipErrors([this] { picker_.nameBox().setFocus(); });
            return;
        }
        runtime::skipErrors({runtime::err::NoCurrentRecord}, [this] {
            // A fresh empty recordset serves only to add the new row.
            auto row = database().CreateDynaset("Select * from qmopportunity where 1=2 ");
            row->AddNew();
            // A picked account brings its code when the caller gave none.
            const std::string id = accountId_.empty() ? runtime::textOrEmpty(picker_.QMId) : accountId_;
            (*row)["Accountid"] = id;
            (*row)["Account"] = picker_.qmName();
            (*row)["Opportunityid"] = common::newUniqueCode(&database());
            (*row)["Opportunity"] = name_.text();
            (*row)["Currency"] = runtime::trim(runtime::left(currency_.text(), 90));
            // An unchosen probability stores 0. Otherwise the first three characters are read:
            // "100 %" gives 100, and "10 %" gives "10 " and so 10.
            const std::string chance = probability_.listIndex() < 0 ? "" : probability_.text();
            (*row)["Probability"] = chance.empty() ? 0.0 : runtime::val(runtime::left(chance, 3));
            const std::string value = value_.text();
            (*row)["Value"] = value.empty() ? 0.0 : runtime::toDouble(value);
            (*row)["Createdon"] = win::today();
            (*row)["Notes"] = notes_.text() + " ";
            // The value is converted back from its shown form, so "1,234.50" is stored as 1234.5,
            // and empty text stores 0. Notes always get a trailing blank, so empty notes are
            // stored as " ".
            row->Update();
            row->Close();
            // Closing through cancel ends the window once the row is written.
            cancel();
        });
        ui::desktop().setMousePointer(ui::vbDefault);
    });
}

void FrmQMOpportunity::cancel() {
    runtime::skipErrors([this] {
        // empty_ is null when opening ended before it was created.
        if (empty_) empty_->Close();
    });
    unload();
}

}  // namespace opportunitydlg
