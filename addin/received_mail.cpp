#include "addin/received_mail.h"

#include "addin/addin_helpers.h"
#include "addin/mail_tracking.h"
#include "addin/sender_text.h"

#include "common/code_generator.h"
#include "common/mail_marks.h"
#include "db/sql_text.h"
#include "platform/outlook/attachments.h"
#include "platform/outlook/item.h"
#include "platform/outlook/items.h"
#include "platform/outlook/recipients.h"
#include "platform/outlook/user_properties.h"
#include "platform/runtime/convert.h"
#include "platform/runtime/datetime.h"
#include "platform/runtime/error_policy.h"
#include "platform/runtime/text.h"

#include <optional>

namespace addin {

namespace {

bool blank(std::string_view text) { return runtime::trim(text).empty(); }

class ReceivedMail {
public:
    ReceivedMail(const MailPassContext& context, const outlook::Items& items, std::size_t position)
        : context_(context), items_(items), position_(position) {}

    MailOutcome run();

private:
    MailOutcome examine();
    // From the mail's code to its attachments: what the history holds of one mail.
    MailOutcome recordIndivisibly();
    MailOutcome recordSteps();
    bool step(const std::function<void()>& body) const { return passStep(context_, body); }
    void log(std::string_view line) const { context_.log(line); }
    std::string inFolder() const { return " in : " + context_.folderName; }
    std::string number() const { return std::to_string(position_); }

    // The phases of run(), in order. A phase that ends the item's way has logged why; one that can
    // end it in more than one way has set outcome_.
    bool takeItem();
    void readMarks();
    bool markedForLaterAlready() const;
    bool holdsUnrecordedEntryId();
    void restoreMarks(const std::string& entryId);
    void markForLater();
    bool codeRecordedAsReceived() const;
    void markSeen() const;
    bool giveMailCode();
    bool sentBySomeone() const;
    bool resolveSender(std::string& sender);
    bool record(const std::string& senderText);
    void storeItsAttachments() const;

    void scanUserProperties();
    void setProperty(std::string_view name, const std::string& value) const;
    // Recorded, waiting for nothing, and still unread for the person.
    void markRecorded();
    // Seen but not recorded: the mark stays on the item for the next pass.
    void skipUnrecorded(const std::string& line) const;
    bool readSender(std::string& address, std::string& entryText);
    // The item stays unread, and its marks are saved when the mail is done.
    void keepUnread(const outlook::ItemPtr& item);
    void saveMarks();

    const MailPassContext& context_;
    const outlook::Items& items_;
    std::size_t position_;
    outlook::ItemPtr item_;
    outlook::ItemPtr reply_;
    outlook::ItemPtr unsaved_;
    std::string subject_;
    std::string senderName_;
    std::string later_;
    bool hasProcessedMark_ = false;
    bool recordedMark_ = false;
    MailOutcome outcome_ = MailOutcome::Failed;
};

MailOutcome ReceivedMail::run() {
    const MailOutcome outcome = examine();
    saveMarks();
    return outcome;
}

MailOutcome ReceivedMail::examine() {
    if (!takeItem()) return outcome_;
    readMarks();
    if (markedForLaterAlready()) return MailOutcome::MarkedForLater;
    if (!holdsUnrecordedEntryId()) return outcome_;
    if (context_.markOnly) {
        markForLater();
        return MailOutcome::MarkedForLater;
    }
    if (codeRecordedAsReceived()) return MailOutcome::RecordedAlready;
    markSeen();
    return recordIndivisibly();
}

// One step of the database, and the item's marks saved after it: a mail marked recorded always
// has its rows, and a pass ended between the two finds the rows and puts the marks back.
MailOutcome ReceivedMail::recordIndivisibly() {
    MailOutcome outcome = MailOutcome::Failed;
    const auto steps = [&] { outcome = recordSteps(); };
    const auto& database = context_.mail().quill().database();
    if (database && database->IsOpen()) database->RunIndivisibly(steps);
    else steps();
    return outcome;
}

MailOutcome ReceivedMail::recordSteps() {
    if (!giveMailCode()) return MailOutcome::Failed;
    if (!sentBySomeone()) return MailOutcome::NoSender;
    std::string sender;
    if (!resolveSender(sender)) return outcome_;
    if (!record(sender)) return MailOutcome::Failed;
    storeItsAttachments();
    return MailOutcome::Recorded;
}

// The item at the position, when it is a mail the pass takes; an item that cannot be read is
// logged as no mail, one in conflict ends with ConflictedItem.
bool ReceivedMail::takeItem() {
    std::optional<outlook::ObjectClass> objectClass;
    const runtime::ErrorPolicy taking{
        .special = {runtime::err::ItemInConflict},
        .others = runtime::Unnamed::LogAndStop,
        .log = [this](const runtime::RuntimeError&) {
            log("Skipped : as not MailItem could generating 4095 error in folder " + context_.folderName);
        },
        .handleSpecial = [this](const runtime::RuntimeError& error) { context_.endWithConflict(error); }};
    const bool read = runtime::runStep(taking, [&] {
                          item_ = items_.item(position_);
                          objectClass = item_->objectClass();
                      }).ranThrough();
    if (!read) {
        outcome_ = MailOutcome::NotMail;
        return false;
    }
    if (context_.unfiltered && context_.kind == MailPass::Arrival) {
        bool unread = true;
        step([&] {
            unread = runtime::toBoolean(item_->get("UnRead"));
            if (!unread) subject_ = item_->text("Subject");
        });
        if (!unread) {
            log("Skipped : Read property is true :  No : " + number() + " : subject : " + subject_ + inFolder());
            outcome_ = MailOutcome::Read;
            return false;
        }
    }
    if (*objectClass == outlook::ObjectClass::Mail) return true;
    outcome_ = MailOutcome::NotMail;
    const std::string classNumber = std::to_string(static_cast<int>(*objectClass));
    if (context_.unfiltered) {
        log("Skipped : As not mailitem  Item type : class : " + classNumber + " No : " + number() + inFolder());
    } else {
        log("Skipped : as not MailItem : ItemClass : " + classNumber + " : item No : " + number() + inFolder());
    }
    return false;
}

// Who it is from (shown in the status window), the marks an earlier pass left, and the subject.
void ReceivedMail::readMarks() {
    auto& mail = context_.mail();
    step([&] { senderName_ = item_->text("SenderName"); });
    if (!blank(senderName_) && context_.showStatus) context_.showStatus("Processing mail from " + senderName_ + " ...");

    mail.InitPublicProps();
    mail.sMailSGCODE = std::string();
    step([&] { scanUserProperties(); });
    step([&] { subject_ = item_->text("Subject"); });
}

bool ReceivedMail::markedForLaterAlready() const {
    if (!context_.markOnly || later_ != "1") return false;
    log("Skipped as already marked for processing later : Subject : " + subject_ + " in Inbox folder");
    return true;
}

// The entry identifier goes to the tracking object when the history does not hold it yet.
bool ReceivedMail::holdsUnrecordedEntryId() {
    auto& mail = context_.mail();
    std::string entryId;
    step([&] { entryId = removeCharacter(removeCharacter(item_->entryId(), "'"), "\""); });
    if (entryId.empty()) {
        log("Skipped : as entry id is empty : Subject : " + subject_ + inFolder());
        outcome_ = MailOutcome::Failed;
        return false;
    }
    if (mail.Chk_RNRSearchErid(entryId)) {
        if (!recordedMark_) restoreMarks(entryId);
        log("Skipped as Entry id for the mail item found in the database : Subject" + subject_ + inFolder());
        outcome_ = MailOutcome::RecordedAlready;
        return false;
    }
    mail.sMailEntryID = entryId;
    return true;
}

// A pass ended between the history and the item leaves rows without the marks that say so; the
// marks come back from the rows, so the mail is neither skipped for ever nor recorded twice.
void ReceivedMail::restoreMarks(const std::string& entryId) {
    step([&] {
        const auto& database = context_.quill.database();
        if (!database) return;
        auto rows = database->CreateSnapshot("Select MailID from QMAUDIT where EntryID = " + db::sqlText(entryId) +
                                             " and Type = 'MAIL'");
        if (rows->Eof()) return;
        const std::string code = runtime::trim(runtime::toText(rows->Fields()[0].Value()));
        if (!common::isCode(code)) return;
        setProperty(common::mark::MailCode, code);
        markRecorded();
        log("Marks put back from the history : SGCODE : " + code + " : Subject : " + subject_ + inFolder());
    });
}

void ReceivedMail::markForLater() {
    step([&] { setProperty(common::mark::ProcessLater, "1"); });
    log("Marked for processing later : Subject : " + subject_ + " in Inbox folder");
    step([&] { keepUnread(item_); });
}

// The command pass leaves a mail whose code the history holds as received already.
bool ReceivedMail::codeRecordedAsReceived() const {
    auto& mail = context_.mail();
    const std::string code = runtime::toText(mail.sMailSGCODE);
    if (context_.kind != MailPass::Command || blank(code) || !mail.Chk_RNRSearchSGCODE(code)) return false;
    const std::string direction = runtime::trim(runtime::toText(mail.sCallOrType));
    if (direction != "I" && direction != "B") return false;
    log("Skipped as SGCODE : " + code + " for the mail item found in the database : Subject" + subject_ + " in Inbox ");
    return true;
}

void ReceivedMail::markSeen() const {
    if (!hasProcessedMark_) step([&] { setProperty(common::mark::Processed, "0"); });
}

bool ReceivedMail::giveMailCode() {
    auto& mail = context_.mail();
    const std::string newCode = runtime::trim(mail.NewSGCODE("MAIL"));
    if (!common::isCode(newCode)) {
        log("Error : Failed to genarate SGCODE : Subject : " + subject_ + inFolder());
        return false;
    }
    step([&] {
        setProperty(common::mark::MailCode, newCode);
        mail.sMailSGCODE = runtime::toText(item_->userProperties()->value(common::mark::MailCode));
    });
    return true;
}

bool ReceivedMail::sentBySomeone() const {
    bool sent = true;
    step([&] { sent = runtime::toBoolean(item_->get("Sent")); });
    if (!sent) {
        skipUnrecorded("Skipped : As Sent property is false : Subject : " + subject_ + inFolder());
        return false;
    }
    if (blank(senderName_)) {
        skipUnrecorded("Skipped : As SenderName is empty : Subject : " + subject_ + inFolder());
        return false;
    }
    return true;
}

// The sender as the client would answer it: a report from the client itself answers to
// "Microsoft Outlook".
bool ReceivedMail::resolveSender(std::string& sender) {
    outcome_ = MailOutcome::Report;
    std::string replyTo;
    step([&] {
        reply_ = item_->reply();
        replyTo = reply_->text("To");
    });
    if (runtime::ucase(runtime::left(runtime::trim(replyTo), 17)) == "MICROSOFT OUTLOOK") {
        log("Skipped mail as mail from Microsoft Outlook : subject : " + subject_);
        return false;
    }

    std::string address, entryText;
    if (!readSender(address, entryText)) {
        log("Skipped mail as mail from Microsoft Outlook/Provider : subject : " + subject_);
        return false;
    }
    outcome_ = MailOutcome::NoSender;
    if (blank(address) && blank(entryText)) {
        skipUnrecorded("Skipped : As Email address + AddressEntry were found to be empty : Subject :" + subject_ +
                       inFolder());
        return false;
    }
    sender = senderText(address, entryText, senderName_, context_.kind);
    if (blank(sender)) {
        skipUnrecorded("Skipped : As Email address + AddressEntry were found to be empty : Subject :" + subject_);
        return false;
    }
    log(std::string(context_.unfiltered ? "ProcessSMailItems" : "ProcessMailItems") +
        " : Senders Adrress got resolved to : " + sender);
    step([&] { reply_->close(outlook::CloseMode::Discard); });
    return true;
}

void ReceivedMail::storeItsAttachments() const {
    auto& mail = context_.mail();
    step([&] {
        if (item_->attachments()->count() == 0) return;
        // A file that could not be copied costs the mail none of its rows, nor the other files.
        const auto unstored =
            storeAttachments(mail, context_.quill.dataDrive(), *item_, [this](std::string_view line) { log(line); },
                             [this](const runtime::RuntimeError& error) { context_.logError(error); });
        if (context_.unstored) context_.unstored->add(unstored);
    });
}

void ReceivedMail::scanUserProperties() {
    auto& mail = context_.mail();
    const auto properties = item_->userProperties();
    for (const auto& property : properties->list()) {
        // Exact names, as the marks were written.
        if (property->name() == common::mark::MailCode) mail.sMailSGCODE = runtime::toText(property->value());
        else if (property->name() == common::mark::Processed) {
            hasProcessedMark_ = true;
            recordedMark_ = runtime::trim(runtime::toText(property->value())) == "1";
        }
        else if (property->name() == common::mark::ProcessLater) later_ = runtime::toText(property->value());
    }
}

void ReceivedMail::setProperty(std::string_view name, const std::string& value) const {
    item_->userProperties()->add(name, outlook::UserPropertyType::Text, true)->setValue(value);
}

void ReceivedMail::skipUnrecorded(const std::string& line) const {
    step([&] { setProperty(common::mark::Processed, "0"); });
    log(line);
}

void ReceivedMail::keepUnread(const outlook::ItemPtr& item) {
    item->set("UnRead", true);
    unsaved_ = item;
}

void ReceivedMail::saveMarks() {
    if (!unsaved_) return;
    step([&] { unsaved_->save(); });
    unsaved_.reset();
}

bool ReceivedMail::readSender(std::string& address, std::string& entryText) {
    // A failure the pass does not name means the client would not tell who sent the mail.
    runtime::ErrorPolicy rules = context_.stepRules();
    rules.others = runtime::Unnamed::Stop;
    const auto read = [&](const std::function<void()>& body) { return !runtime::runStep(rules, body).stopped; };
    outlook::RecipientPtr first;
    return read([&] {
        first = reply_->recipients()->item(1);
        address = first->address();
    }) && read([&] {
        if (!first) first = reply_->recipients()->item(1);
        if (auto entry = first->addressEntry()) entryText = entry->name();
    });
}

bool ReceivedMail::record(const std::string& sender) {
    auto& mail = context_.mail();
    mail.sMailSender = runtime::trim(sender);
    const std::string list = sender + ";";
    mail.sMailSubj = runtime::trim(subject_);
    step([&] {
        // The day the mail came; the time of day has no place in the history.
        mail.sMailCrDate = runtime::datePart(item_->get("ReceivedTime").asDate());
    });
    step([&] { mail.sMailAttachmentList = attachmentList(*item_); });

    mail.bIsUpdate = false;
    mail.sUpdateType = std::string();
    mail.sContactCode = std::string();
    mail.sCustomerAsgn = std::string();
    // A contact's address names the contact, not its account.
    const auto match = [&](const char* type) {
        mail.ToCc = list;
        mail.ToCcMlidAddr = list;
        mail.ToList = std::string();
        mail.ChkToccLstR(list, type);
        return !blank(runtime::toText(mail.ToList));
    };
    if (match("Contact")) {
        mail.bIsUpdate = true;
        mail.sUpdateType = std::string("Contact");
        mail.sContactCode = runtime::left(runtime::toText(mail.sContIDList), 10);
    } else if (match("Account")) {
        mail.bIsUpdate = true;
        mail.sCustomerAsgn = runtime::left(runtime::toText(mail.sAcctIDList), 10);
        mail.sUpdateType = std::string("Account");
    }

    std::string failure;
    if (mail.bIsUpdate) {
        const bool account = runtime::toText(mail.sUpdateType) == "Account";
        const std::string addresses = runtime::toText(account ? mail.sAcctIDEmailList : mail.sContIDEmailList);
        if (blank(addresses)) return false;
        if (!mail.UpdateRQmAuditFromIn(account ? "QMACCOUNT" : "QMCONTACT"))
            failure = "Skipped : As Error in updating qmMail : ";
    } else {
        mail.ChkToccLstNR(list, "All");
        if (blank(runtime::toText(mail.sMailAddressesNotPartOfDB)) || !mail.UpdateInMailNRQmAudit())
            failure = "Skipped : As Error in updating qmAudit : ";
    }
    if (!failure.empty()) {
        log(failure + subject_ + inFolder());
        step([&] { keepUnread(items_.item(position_)); });
        return false;
    }

    step([&] { markRecorded(); });
    return true;
}

void ReceivedMail::markRecorded() {
    setProperty(common::mark::Processed, "1");
    // Found by either spelling: an item marked on arrival keeps the name it was marked with.
    setProperty(common::mark::ProcessLaterCreated, "0");
    keepUnread(item_);
}

}  // namespace

void processReceivedItem(const MailPassContext& context, const outlook::Items& items, std::size_t position) {
    MailOutcome outcome = MailOutcome::Failed;
    try {
        outcome = ReceivedMail(context, items, position).run();
    } catch (...) {
        if (context.tally) context.tally->count(MailOutcome::Failed);
        throw;
    }
    if (context.tally) context.tally->count(outcome);
}

}  // namespace addin
