// Activity items in their windows: the activity details control placed on the page "Activity",
// the save that writes the activity, its history, the opportunity's figures, the last-activity
// dates, the linked contacts and the attachments, and the close.
#include "addin/activity_rows.h"
#include "addin/addin_state.h"
#include "addin/control_calls.h"
#include "addin/item_records.h"
#include "addin/quill_orvak_class.h"
#include "addin/quill_orvak_ins.h"

#include "common/form_names.h"
#include "db/sql_text.h"
#include "platform/outlook/attachments.h"
#include "platform/outlook/item.h"
#include "platform/outlook/links.h"
#include "platform/outlook/session/builtin_controls.h"
#include "platform/runtime/convert.h"
#include "platform/runtime/datetime.h"
#include "platform/runtime/skip.h"
#include "platform/runtime/text.h"
#include "platform/ui/desktop.h"
#include "platform/ui/message_box.h"
#include "platform/win/clock.h"

namespace addin {

using runtime::skipErrors;
using runtime::Variant;
namespace form = common::form;

// Shown when the trimmed subject is empty on save, which cancels the save.
inline constexpr const char* SubjectMandatory = "Entry of Subject is mandatory.";
// Shown when the control's expected date falls on a day before today, which cancels the save.
inline constexpr const char* ExpectedDateInThePast = "Expected order date cannot be less than the current date.";

namespace {

// A property the control returns as non-text reads as the empty string through textOrEmpty.
std::string controlText(const outlook::PageControlPtr& control, std::string_view name) {
    return runtime::textOrEmpty(control->getProperty(name));
}

// The subject without its marker ("* " or two spaces), marked again as done or not.
std::string markedSubject(const std::string& subject, bool done) {
    std::string bare = subject;
    // Only one marker is dropped. For example, "  Call" with done set gives "* Call", and "Call"
    // with done unset gives "  Call".
    if (bare.starts_with("* ") || bare.starts_with("  ")) bare = bare.substr(2);
    return (done ? "* " : "  ") + bare;
}

}  // namespace

void QuillOrvakIns::connectActivityEvents() {
    auto& item = *InspectorItem__;
    connections_.push_back(item.Open.connect(guarded([](QuillOrvakIns& e, bool& c) { e.activityOpen(c); })));
    connections_.push_back(item.Write.connect(guarded([](QuillOrvakIns& e, bool& c) {
        // savingActivity_ is held true while this object saves or closes the item itself, so the
        // nested Write skips activityWrite.
        if (!e.savingActivity_) e.activityWrite(c);
    })));
    connections_.push_back(item.Close.connect(guarded([](QuillOrvakIns& e, bool& c) { e.activityClose(c); })));
    connections_.push_back(item.PropertyChange.connect(guarded([](QuillOrvakIns& e, const std::string& name) {
        skipErrors([&] { e.activityPropertyChange(name); });
    })));
    connections_.push_back(item.CustomAction.connect(guarded(
        [](QuillOrvakIns& e, const outlook::ActionPtr&, const outlook::ItemPtr&, bool&) {
            skipErrors([&] { e.activityCustomAction(); });
        })));
}

// QMMode 0 is passed for a new unsaved activity and 1 otherwise. The existing-item open passes the
// database before the mode, and the other callers pass the mode first.
void QuillOrvakIns::placeActivityControl(int mode, bool withDatabaseFirst) {
    const auto page = inspector_->modifiedFormPages()->item(form::ActivityPage);
    activityControl_ = page->controls()->add(form::ActivityControlClassId);
    activityControl_->move(5, 2, 534, 190);
    const auto database = Variant(runtime::ObjectPtr(main_.quill().database()));
    if (withDatabaseFirst) {
        setControl(activityControl_, "IsDbPassed", true);
        setControl(activityControl_, "DaoDatabase", database);
        setControl(activityControl_, "QMMode", mode);
    } else {
        setControl(activityControl_, "QMMode", mode);
        setControl(activityControl_, "IsDbPassed", true);
        setControl(activityControl_, "DaoDatabase", database);
    }
    callControl(activityControl_, "Load");
}

void QuillOrvakIns::removeActivityControls() {
    skipErrors([&] {
        const auto controls = inspector_->modifiedFormPages()->item(form::ActivityPage)->controls();
        // Counts down so removing a control does not shift the ones still to visit. i is
        // one-based, the item index is i - 1, and an empty page runs no pass.
        for (std::size_t i = controls->count(); i >= 1; --i) {
            skipErrors([&] {
                const auto control = controls->item(i - 1);
                // Each control gets QMMode 1 before it is removed, and each removal is guarded
                // alone, so one failure does not stop the rest.
                control->setProperty("QMMode", 1);
                controls->remove(control->name());
            });
        }
    });
    activityControl_ = nullptr;
}

// The control is unloaded, if present, before every control on the page is removed.
void QuillOrvakIns::dropActivityControl() {
    if (activityControl_) skipErrors([&] { callControl(activityControl_, "Unload"); });
    removeActivityControls();
}

void QuillOrvakIns::activityOpen(bool& cancel) {
    auto& state = addInState();
    const auto& item = InspectorItem__;
    skipErrors([&] {
        // Hides the built-in Delete button of this window's command bars for new and existing
        // activities alike.
        if (auto remove = inspector_->commandBars()->findControl(std::nullopt, outlook::builtin::Delete)) {
            remove->setVisible(false);
        }
    });
    // A new item, or any item opened while a task-on-calendar is pending, takes the new-activity
    // path.
    if (IsItemNew__ || state.taskOnCalendarPending) {
        // Without a pending template item or the create mark, the window is cancelled. A pending
        // task then goes to openTaskOfEntry.
        if (!state.templateItemPending && !state.createActivityMark) {
            cancel = true;
            closed_ = true;
            if (state.taskOnCalendarPending) openTaskOfEntry();
            return;
        }
        skipErrors([&] { inspector_->showFormPage(form::ActivityPage); });
        // No modified form pages means the form lacks the page "Activity", so the window is
        // cancelled.
        if (inspector_->modifiedFormPages()->count() == 0) {
            cancel = true;
            closed_ = true;
            return;
        }
        makeCurrent();
        // The calendar watchers check this flag, so they write nothing while an activity window
        // has opened.
        state.appointmentSelectionActive = false;
        skipErrors([&] {
            // pendingStart is filled by replaceAppointment, carrying the replaced appointment's
            // start into the template item.
            if (state.pendingStart) item->set("Start", *state.pendingStart);
        });
        skipErrors([&] {
            placeActivityControl(0, false);
            callControl(activityControl_, "Display");
        });
        // Both marks are consumed, so the next new item needs them set again.
        state.templateItemPending = false;
        state.createActivityMark = false;
        skipErrors([&] { addToolbar(); });
    } else {
        // An existing activity keeps its entry id as reference number.
        ReferenceNumber__ = item->entryId();
        makeCurrent();
        state.appointmentSelectionActive = false;
        skipErrors([&] { inspector_->showFormPage(form::ActivityPage); });
        if (inspector_->modifiedFormPages()->count() > 0) {
            skipErrors([&] {
                placeActivityControl(1, true);
                setControl(activityControl_, "QMSubject", item->text("Subject"));
                setControl(activityControl_, "QMAuditNumber", userText(*item, ActivityCodeProperty));
                setControl(activityControl_, "QMSummary", item->text("Body"));
                callControl(activityControl_, "Display");
            });
        }
        skipErrors([&] { addToolbar(); });
    }
    ui::desktop().setMousePointer(ui::vbDefault);
}

void QuillOrvakIns::activityWrite(bool& cancel) {
    if (!isCurrent()) return;
    // A plain appointment, without the page "Activity", is no activity.
    if (!activityControl_) return;
    auto& state = addInState();
    const auto& item = InspectorItem__;
    const auto& control = activityControl_;
    if (runtime::trim(item->text("Subject")).empty()) {
        ui::msgBox(SubjectMandatory, ui::vbInformation, state.productTitle);
        cancel = true;
        return;
    }
    // Holds savingActivity_ true until this method returns by any path. This covers the item's own
    // save calls, so their Write events skip activityWrite.
    struct Saving {
        bool& flag;
        explicit Saving(bool& f) : flag(f) { flag = true; }
        ~Saving() { flag = false; }
    } saving(savingActivity_);
    bool done = false;
    // Done only when the control's QMActivityDone reads "yes" in any case and with any spaces. An
    // unreadable value leaves it not done.
    skipErrors([&] { done = runtime::ucase(runtime::trim(controlText(control, "QMActivityDone"))) == "YES"; });
    skipErrors([&] {
        item->set("Subject", markedSubject(item->text("Subject"), done));
        item->save();
    });
    const bool newAndUnsaved = IsItemNew__ && !activitySaved_;
    // Once closing, an item that already has rows stops after the subject save. Only a new unsaved
    // one goes on to be checked and written.
    if (closing_ && !newAndUnsaved) return;
    bool past = false;
    skipErrors([&] {
        const Variant expected = control->getProperty("QMExpectedDate");
        // A null or empty expected date passes. Only the day is compared, so a date of today
        // passes and yesterday's fails.
        past = !expected.isNull() && !expected.isEmpty() &&
               runtime::datePart(runtime::toDate(expected)).serial < win::today().serial;
    });
    if (past) {
        ui::msgBox(ExpectedDateInThePast, ui::vbInformation, state.productTitle);
        cancel = true;
        return;
    }
    // Runs while activitySaved_ is still false for a new item, which selects the insert path
    // there.
    writeActivityRows();
    activitySaved_ = true;
    // On close or Save and Close, the toolbar and control go and the item is saved once more,
    // still under the Saving guard.
    if (closing_ || closingBySaveAndClose_) {
        closed_ = true;
        skipErrors([&] { deleteToolbar(); });
        dropActivityControl();
        skipErrors([&] { item->save(); });
    }
}

void QuillOrvakIns::writeActivityRows() {
    const auto& item = InspectorItem__;
    const auto& control = activityControl_;
    auto& database = *main_.quill().database();
    std::string code;
    // An item with rows reads its code from the item and sets activitySaved_ so the update path is
    // taken. A new unsaved item keeps an empty code.
    if (!(IsItemNew__ && !activitySaved_)) {
        skipErrors([&] { code = userText(*item, ActivityCodeProperty); });
        activitySaved_ = true;
    }
    // Zero values remain when the start cannot be read.
    runtime::DateValue date{}, start{};
    std::string time;
    skipErrors([&] {
        start = item->get("Start").asDate();
        date = activityDate(start);
        time = activityTime(start);
    });
    // A property the control cannot give comes back as an empty Variant, so it reads as empty text
    // instead of aborting the row.
    auto value = [&](std::string_view name) {
        Variant read;
        skipErrors([&] { read = control->getProperty(name); });
        return read;
    };
    auto text = [&](std::string_view name) { return runtime::trim(runtime::textOrEmpty(value(name))); };
    const std::string accountId = text("QMAccountID"), account = text("QMAccount");
    const std::string contactId = text("QMContactID"), contact = text("QMContact");
    const std::string opportunityId = text("QMOpportunityID"), opportunity = text("QMOpportunity");
    const std::string type = text("QMApptType");
    // The control's yes/no text becomes "Y" or "N" for the rows.
    const std::string done = runtime::ucase(text("QMActivityDone")) == "YES" ? "Y" : "N";
    const std::string summary = runtime::trim(item->text("Subject"));
    // The account, contact and opportunity the activity's rows name.
    auto parties = [&](dao::Recordset& row) {
        row["Accountid"] = accountId;
        row["Account"] = account;
        row["Contactid"] = contactId;
        row["Contact"] = contact;
        row["Opportunityid"] = opportunityId;
        row["Opportunity"] = opportunity;
    };
    auto activityFields = [&](dao::Recordset& row) {
        parties(row);
        row["Date"] = date;
        row["Time"] = time;
        row["TypeofAppt"] = type;
        row["ExpenseType"] = text("QMActyExpense");
        row["Currency"] = text("QMCurrencyType");
        skipErrors([&] { row["Amount"] = runtime::toDouble(value("QMAmount")); });
        row["Status"] = text("QMOpprStatus");
        row["Createdon"] = win::today();
        row["Activitydone"] = done;
    };
    // Does nothing when no opportunity row has the id. Currency is written only when updating an
    // activity that already has rows. An empty expected date is stored as Null.
    auto opportunityFields = [&](bool withCurrency) {
        auto row = database.CreateDynaset("Select * from QMOpportunity where Opportunityid = " + db::sqlText(opportunityId));
        if (row->Eof()) return;
        row->Edit();
        skipErrors([&] { (*row)["Probability"] = runtime::val(text("QMProbability")); });
        skipErrors([&] { (*row)["Value"] = runtime::toDouble(value("QMValue")); });
        (*row)["Status"] = text("QMOpprStatus");
        (*row)["Createdon"] = win::today();
        const Variant expected = value("QMExpectedDate");
        (*row)["Expecteddate"] = expected.isNull() || expected.isEmpty() ? Variant(runtime::Null) : expected;
        (*row)["Accountid"] = accountId;
        (*row)["Account"] = account;
        (*row)["Contactid"] = contactId;
        (*row)["Contact"] = contact;
        if (withCurrency) (*row)["Currency"] = text("QMCurrencyType");
        row->Update();
        row->Close();
    };
    auto historyFields = [&](dao::Recordset& row) {
        parties(row);
        row["Date"] = date;
        row["Type"] = std::string("ACTIVITY");
        row["CallorType"] = type;
        row["Createdon"] = win::today();
        row["Createdtime"] = win::timeOfDay();
    };

    // Insert path: a new code is drawn and stamped on the item, then one activity row, the
    // opportunity figures and one history row are added.
    if (!activitySaved_) {
        skipErrors([&] {
            code = main_.quill().newUniqueCode();
            if (IsItemNew__) {
                setUserText(*item, ActivityCodeProperty, code);
                item->save();
            }
            // The "1 = 2" condition opens an empty set used only to add a row.
            auto row = database.CreateDynaset("Select * from QMActivity where 1 = 2");
            row->AddNew();
            (*row)["AuditNumber"] = code;
            (*row)["Entryid"] = item->entryId();
            activityFields(*row);
            row->Update();
            row->Close();
        });
        skipErrors([&] { opportunityFields(false); });
        skipErrors([&] {
            auto row = database.CreateDynaset("Select * from QMAudit where 1 = 2");
            row->AddNew();
            historyFields(*row);
            (*row)["Entryid"] = item->entryId();
            (*row)["Summary"] = summary;
            row->Update();
            row->Close();
        });
    } else {
        skipErrors([&] {
            auto row = database.CreateDynaset("Select * from QMActivity where AuditNumber = " + db::sqlText(code));
            if (row->Eof()) return;
            row->Edit();
            activityFields(*row);
            row->Update();
            row->Close();
        });
        skipErrors([&] { opportunityFields(true); });
        skipErrors([&] {
            // Update path: the history row keeps its entry but takes its summary from the
            // control's QMSubject, where the insert used the item's subject.
            auto row = ownHistoryRow(database, item->entryId());
            if (row->Eof()) return;
            row->Edit();
            historyFields(*row);
            (*row)["Summary"] = text("QMSubject");
            row->Update();
            row->Close();
        });
    }

    // Raises LastActivitydate only when it is empty or earlier than the activity's date. For
    // example, a stored day 5 with activity day 3 is left alone, while activity day 7 replaces it.
    auto raiseLastActivity = [&](const std::string& table, const std::string& key, const std::string& id) {
        auto row = database.CreateDynaset("Select * from " + table + " where " + key + "  = " + db::sqlText(id));
        if (row->Eof()) return;
        const Variant last = (*row)["LastActivitydate"].Value();
        if (!last.isNull() && !(runtime::toDate(last).serial < date.serial)) return;
        row->Edit();
        (*row)["LastActivitydate"] = date;
        row->Update();
        row->Close();
    };
    skipErrors([&] { raiseLastActivity("QMAccount", "Accountid", accountId); });
    skipErrors([&] { raiseLastActivity("QMContact", "Contactid", contactId); });

    const std::string entryId = item->entryId();
    skipErrors([&] {
        // Link rows are rebuilt on every save: this entry's earlier LINK rows are deleted, then
        // one is added per qualifying linked contact.
        database.Execute("Delete * from QMAudit where Entryid = " + db::sqlText(entryId) + "and CallorType = 'LINK'");
    });
    skipErrors([&] {
        for (const auto& link : item->links()->list()) {
            skipErrors([&] {
                const auto linked = link->item();
                if (!linked || runtime::ucase(linked->messageClass()) != "IPM.CONTACT") return;
                const std::string linkedContact = userText(*linked, ContactCodeProperty);
                const std::string linkedAccount = userText(*linked, AccountCodeProperty);
                std::string rowAccountId, rowAccount, rowContactId, rowContact;
                // An item with only an account code that differs from the activity's account gives
                // an account row. A contact code that differs from the activity's contact gives a
                // contact row. Anything else, including the activity's own parties, adds nothing.
                if (linkedContact.empty() && !linkedAccount.empty() && linkedAccount != accountId) {
                    rowAccountId = linkedAccount;
                    rowAccount = userText(*linked, AccountNameProperty);
                } else if (!linkedContact.empty() && linkedContact != contactId) {
                    rowContactId = linkedContact;
                    rowContact = contactName(linked->text("FirstName"), linked->text("MiddleName"),
                                             linked->text("LastName"));
                } else {
                    return;
                }
                auto row = database.CreateDynaset("Select * from QMAudit where 1 = 2");
                row->AddNew();
                (*row)["Accountid"] = rowAccountId;
                (*row)["Account"] = rowAccount;
                (*row)["Contactid"] = rowContactId;
                (*row)["Contact"] = rowContact;
                (*row)["Date"] = date;
                (*row)["Entryid"] = entryId;
                (*row)["Type"] = std::string("ACTIVITY");
                (*row)["CallorType"] = std::string("LINK");
                (*row)["Createdon"] = win::today();
                (*row)["Createdtime"] = win::timeOfDay();
                (*row)["Summary"] = summary;
                row->Update();
                row->Close();
            });
        }
    });

    // Items without attachments store nothing. When attachments of this entry were stored before,
    // its "Document" history rows are deleted before they are stored again.
    skipErrors([&] {
        if (item->attachments()->list().empty()) return;
        bool storedBefore = false;
        skipErrors([&] {
            auto stored = database.CreateSnapshot("select AttachmentId from QMATTACHMENT where EntryId = " +
                                                  db::sqlText(entryId));
            storedBefore = !stored->Eof();
            stored->Close();
        });
        if (storedBefore) {
            skipErrors([&] {
                database.Execute("Delete * from QMAUDIT where EntryId =" + db::sqlText(entryId) + " and Type='Document'");
            });
        }
        // Stored with empty account and contact fields.
        storeItemAttachments(main_.quill(), *item, {.accountId = "", .account = "", .contactId = "", .contact = ""});
    });
}

void QuillOrvakIns::activityClose(bool&) {
    if (!isCurrent()) return;
    closing_ = true;
    // A plain appointment closes as the mail client closes it.
    if (!activityControl_ && inspector_->modifiedFormPages()->count() == 0) return;
    // Save and Close, or a new unsaved item, is left to activityWrite, which sees closing_ and
    // finishes the close.
    if (closingBySaveAndClose_ || (IsItemNew__ && !activitySaved_)) return;
    closed_ = true;
    skipErrors([&] { deleteToolbar(); });
    dropActivityControl();
    // Any Write raised while the item closes with save skips activityWrite.
    struct Saving {
        bool& flag;
        explicit Saving(bool& f) : flag(f) { flag = true; }
        ~Saving() { flag = false; }
    } saving(savingActivity_);
    skipErrors([&] { InspectorItem__->close(outlook::CloseMode::Save); });
}

// The next activityWrite sees this flag and, after writing the rows, finishes the close.
void QuillOrvakIns::activitySaveAndClose() {
    makeCurrent();
    closingBySaveAndClose_ = true;
}

void QuillOrvakIns::activityPropertyChange(const std::string& name) {
    if (!isCurrent()) return;
    const auto& item = InspectorItem__;
    // The control's subject follows the item's subject on any property change.
    if (activityControl_) skipErrors([&] { setControl(activityControl_, "QMSubject", item->text("Subject")); });
    if (runtime::ucase(runtime::trim(name)) != "MEETINGSTATUS") return;
    const long status = runtime::toLong(item->get("MeetingStatus"));
    // MeetingStatus 1 removes the controls and hides the page. Status 0 shows the page and places
    // a fresh control. Other values change nothing more.
    if (status == 1) {
        removeActivityControls();
        skipErrors([&] { inspector_->hideFormPage(form::ActivityPage); });
    } else if (status == 0) {
        skipErrors([&] { inspector_->showFormPage(form::ActivityPage); });
        const bool newAndUnsaved = IsItemNew__ && !activitySaved_;
        skipErrors([&] {
            // A new unsaved item gets mode 0 with no audit number. Others get mode 1 with their
            // stored activity code.
            placeActivityControl(newAndUnsaved ? 0 : 1, false);
            setControl(activityControl_, "QMSubject", item->text("Subject"));
            if (!newAndUnsaved) setControl(activityControl_, "QMAuditNumber", userText(*item, ActivityCodeProperty));
            callControl(activityControl_, "Display");
        });
    }
}

// A custom action refreshes the control's subject and summary from the item.
void QuillOrvakIns::activityCustomAction() {
    if (!isCurrent() || !activityControl_) return;
    setControl(activityControl_, "QMSubject", InspectorItem__->text("Subject"));
    setControl(activityControl_, "QMSummary", InspectorItem__->text("Body"));
}

}  // namespace addin
