/*
 * Handles a mail being sent: run raises the add-in's sending flag, frames the log and, inside a
 * boundary, checks the item is a mail and calls track when the configuration is usable. track
 * opens a MailTracker and builds a ";"-separated recipient list, expanding distribution lists. It
 * splits that list into addresses linked and not linked to the database, marks and codes the item,
 * saves it, writes the audit rows and stores attachments. Errors inside step follow sendStepRules
 * and skip just that step. Any other error reaches the boundary, where cancelSend logs it and sets
 * cancel.
 */
#include "addin/sent_mail.h"

#include "addin/addin_helpers.h"
#include "addin/addin_state.h"
#include "addin/mail_tracking.h"
#include "addin/recipient_text.h"

#include "common/code_generator.h"
#include "common/mail_marks.h"
#include "platform/outlook/address_lists.h"
#include "platform/outlook/item.h"
#include "platform/outlook/namespace.h"
#include "platform/outlook/recipients.h"
#include "platform/outlook/user_properties.h"
#include "platform/runtime/boundary.h"
#include "platform/runtime/convert.h"
#include "platform/runtime/error_policy.h"
#include "platform/runtime/text.h"
#include "platform/ui/desktop.h"
#include "platform/ui/message_box.h"

#include <functional>
#include <optional>

namespace addin {

namespace {

// An 83-star line framing the start and end banners in the mail log.
const std::string Stars(83, '*');

void logError(const common::QMQuill& quill, const runtime::RuntimeError& error) {
    std::string line = "Error : Procedure : Err_outlApp_Events_ItemSend : " + std::to_string(error.number());
    if (!error.description().empty()) line += " : " + error.description();
    quill.writeMailLog(line);
}

// The errors a send passes over skip just that step; any other goes on up and cancels the send.
runtime::ErrorPolicy sendStepRules(const common::QMQuill& quill) {
    namespace err = runtime::err;
    // Silent errors skip the step unlogged and logged ones go through logError; both let the send
    // continue.
    return {.silent = {err::ObjectNotSet, err::NoCurrentRecord, err::PropertyUnavailable},
            .logged = {err::NotSupported, err::ObjectRequired},
            .log = [&quill](const runtime::RuntimeError& error) { logError(quill, error); }};
}

class SendHandler {
public:
    SendHandler(const std::shared_ptr<outlook::Application>& application, const common::QMQuill& quill,
                const outlook::ItemPtr& item)
        : application_(application), quill_(quill), item_(item), stepRules_(sendStepRules(quill)) {}

    void run(bool& cancel);

private:
    void log(std::string_view line) const { quill_.writeMailLog(line); }
    void endLines() const;
    void step(const std::function<void()>& body) const { runtime::runStep(stepRules_, body); }
    void track();
    std::string recipientList() const;
    void appendRecipient(std::string& list, std::string_view address, std::string_view name,
                         std::string_view entryText) const;

    std::shared_ptr<outlook::Application> application_;
    // Held by reference: the handler must not outlive the quill passed in, and stepRules_'s log
    // lambda relies on it too.
    const common::QMQuill& quill_;
    outlook::ItemPtr item_;
    const runtime::ErrorPolicy stepRules_;
    // Empty until track opens it; run closes it after the boundary.
    MailTracker tracker_;
    std::string subject_;
};

void SendHandler::endLines() const {
    log(Stars);
    log("*************************End  : outlApp_Events_ItemSend*******************");
    log(Stars);
}

void SendHandler::run(bool& cancel) {
    auto& state = addInState();
    state.sending = true;
    state.conflictMessageAllowed = true;
    log(Stars);
    log("*************************Start  : outlApp_Events_ItemSend*******************");
    log(Stars);
    // Only an error no step passes over cancels the send.
    const auto cancelSend = [&](const runtime::RuntimeError& error) {
        logError(quill_, error);
        cancel = true;
    };
    // Starts true so an error before the class check still ends the banner and closes the tracker.
    bool mail = true;
    runtime::atBoundary(cancelSend, [&] {
        mail = item_->objectClass() == outlook::ObjectClass::Mail;
        if (mail && quill_.configurationUsable()) track();
    });
    if (!mail) {
        log("Procedure : outlApp_Events_ItemSend : Skipped as Item being sent is not of mail item type ");
        state.sending = false;
        return;
    }
    endLines();
    closeMailTracker(tracker_);
    ui::desktop().setMousePointer(ui::vbDefault);
    state.sending = false;
}

void SendHandler::track() {
    step([&] { tracker_ = openMailTracker(); });
    // Raised outside any step, so a tracker that could not be opened reaches the boundary and
    // cancels the send.
    if (!tracker_) runtime::raise(runtime::err::CannotCreateObject);
    auto& tracker = *tracker_;

    // Meeting requests go out untouched, with nothing recorded.
    if (runtime::ucase(item_->messageClass()) == "IPM.SCHEDULE.MEETING.REQUEST") {
        addInState().sending = false;
        log("Procedure : outlApp_Events_ItemSend : Skipped as Item being sent is not of mail item type ");
        return;
    }
    // Resolved first so each recipient's address, display type and entry can be read below.
    step([&] { item_->recipients()->resolveAll(); });
    // The subject goes out and into the history as the person wrote it: values reach the
    // database only as field values or through the literal helper.
    step([&] { subject_ = item_->text("Subject"); });

    std::string list;
    step([&] { list = recipientList(); });
    if (runtime::trim(list).empty()) {
        log("Skipped while sending: as Recipients adressess are found to be empty : Subject : " + subject_ + " ");
        return;
    }

    step([&] {
        tracker.sMailSubj = runtime::trim(subject_);
        tracker.sMailTo = runtime::trim(item_->text("To"));
        tracker.sMailCc = runtime::trim(item_->text("CC"));
        tracker.sMailAttachmentList = attachmentList(*item_);
    });
    tracker.ToCc = runtime::trim(list);
    tracker.ToList = std::string();
    // Keeps the untrimmed list, trailing ";" included, for both checks.
    tracker.ToCcMlidAddr = list;

    tracker.ChkToccLstR(runtime::toText(tracker.ToCcMlidAddr), "ALL");
    // Cleared between the checks so only the second check's result is logged and used by the
    // writers below.
    tracker.sMailAddressesNotPartOfDB = std::string();
    tracker.ChkToccLstNR(runtime::toText(tracker.ToCcMlidAddr), "ALL");
    log("Recipients Linked with the database : " + runtime::toText(tracker.sMailAddressesPartOfDB));
    // ToList was emptied above, so ToCc now holds only what the checks put there.
    tracker.ToCc = tracker.ToList;
    log("Recipients not Linked with the database : " + runtime::toText(tracker.sMailAddressesNotPartOfDB));

    step([&] { item_->userProperties()->add(common::mark::Processed)->setValue(std::string("0")); });

    // Without a valid code the mail still goes, but it is neither coded nor recorded.
    const std::string code = runtime::trim(tracker.NewSGCODE("MAIL"));
    if (!common::isCode(code)) {
        log("Error : Failed to genarate SGCODE");
        ui::desktop().setMousePointer(ui::vbDefault);
        return;
    }
    // The code is on both the item and the tracker, and the item is saved before its entry id is
    // read.
    step([&] {
        item_->userProperties()->add(common::mark::MailCode)->setValue(code);
        tracker.sMailSGCODE = code;
        item_->save();
    });

    // Both single and double quotes are removed from the entry id.
    const std::string entryId = removeCharacter(removeCharacter(item_->entryId(), "'"), "\"");
    if (entryId.empty()) {
        log("Skipped while sending: as entry id is empty : Subject : " + subject_ + " ");
        return;
    }
    // An entry id already in the database means this mail was recorded before, so no second set of
    // rows is written.
    if (tracker.Chk_RNRSearchErid(entryId)) {
        log("Skipped as Entry id for the mail item found in the database : Subject" + subject_);
        return;
    }
    tracker.sMailEntryID = entryId;

    // Every writer whose list holds something runs, whatever the others returned.
    bool recorded = false;
    // The account and contact writers can only set recorded to true, so one success from any
    // writer is enough.
    if (!runtime::trim(runtime::toText(tracker.sMailAddressesNotPartOfDB)).empty())
        recorded = tracker.UpdateNRQmAuditFromSend();
    if (!runtime::trim(runtime::toText(tracker.sAcctIDEmailList)).empty() && tracker.UpdateRQmAuditFromSend("QMACCOUNT"))
        recorded = true;
    if (!runtime::trim(runtime::toText(tracker.sContIDEmailList)).empty() && tracker.UpdateRQmAuditFromSend("QMCONTACT"))
        recorded = true;

    // Attachments are stored only when some writer recorded the mail.
    if (recorded && item_->attachments()->count() > 0) {
        // A file that could not be copied is logged and told; the mail still goes, with its rows.
        UnstoredAttachments unstored;
        unstored.add(storeAttachments(tracker, quill_.dataDrive(), *item_, [this](std::string_view line) { log(line); },
                                      [this](const runtime::RuntimeError& error) { logError(quill_, error); }));
        if (!unstored.empty()) {
            log(unstored.summary());
            ui::msgBox(unstored.summary(), ui::vbExclamation, addInState().productTitle);
        }
    }
}

std::string SendHandler::recipientList() const {
    std::string list;
    for (const auto& recipient : item_->recipients()->list()) {
        // A distribution list is looked up by its trimmed name in the session's address lists; one
        // not found adds nothing.
        if (recipient->displayType() == outlook::DisplayType::DistributionList) {
            const auto entry = application_->session()->addressLists()->findEntry(runtime::trim(recipient->name()));
            if (!entry) continue;
            const auto members = entry->members();
            // Members have no entry text, so only their address and name count.
            for (const auto& member : members->list()) appendRecipient(list, member->address(), member->name(), "");
            continue;
        }
        std::string entryText;
        // A failing address entry lookup leaves entryText empty, and the recipient is still
        // appended from address and name.
        step([&] {
            if (auto entry = recipient->addressEntry()) entryText = entry->name();
        });
        appendRecipient(list, recipient->address(), recipient->name(), entryText);
    }
    return list;
}

void SendHandler::appendRecipient(std::string& list, std::string_view address, std::string_view name,
                                  std::string_view entryText) const {
    const std::string text = recipientText(address, name, entryText);
    if (text.empty()) {
        log("Skipped while sending : As trimmed recipient addresss/names were found to be empty : Subject : " + subject_);
        return;
    }
    list += text + ";";
}

}  // namespace

void processSentMail(const std::shared_ptr<outlook::Application>& application, const common::QMQuill& addinQuill,
                     const outlook::ItemPtr& item, bool& cancel) {
    // A null item leaves cancel as the caller set it.
    if (!item) return;
    SendHandler(application, addinQuill, item).run(cancel);
}

}  // namespace addin
