/*
 * Records mails from the mail client's folders into the database through a tracker object created
 * from the registry. run creates and connects the tracker, then walks the first default folder's
 * tree in received mode and, unless stopped, the second in sent mode. walkTree handles each
 * folder's children before the folder itself, and passOver steps through a folder's items by
 * position inside a BatchedWrites loop. For each item, receivedItem or sentItem runs checks that
 * throw Skip with a reason for the tally; recordReceived or recordSent then store attachments,
 * write the code, rows and attachment rows as one indivisible step, and finally set and save the
 * item's marks. The tracker's public properties are reset per item by InitPublicProps and filled
 * in before its writers run; the window's stopped, usable and mailInProgress flags steer when a
 * pass moves on or ends.
 */
#include "sync/mail_pass.h"

#include "common/code_generator.h"
#include "common/mail_marks.h"
#include "db/sql_text.h"
#include "mailtrack/attachment_store.h"
#include "mailtrack/updt_mail.h"
#include "platform/dao/dao.h"
#include "platform/outlook/address_lists.h"
#include "platform/outlook/attachments.h"
#include "platform/outlook/folder.h"
#include "platform/outlook/item.h"
#include "platform/outlook/items.h"
#include "platform/outlook/namespace.h"
#include "platform/outlook/recipients.h"
#include "platform/outlook/user_properties.h"
#include "platform/runtime/convert.h"
#include "platform/runtime/datetime.h"
#include "platform/runtime/registry.h"
#include "platform/runtime/skip.h"
#include "platform/runtime/text.h"
#include "platform/ui/desktop.h"
#include "platform/ui/message_box.h"
#include "sync/batched_writes.h"
#include "sync/sync_window.h"

#include <optional>
#include <vector>

namespace mailsync {

namespace {

namespace err = runtime::err;
namespace mark = common::mark;

// Upper-cased folder names that the received walk passes over together with their subfolders; the
// test is a substring search in this text, so a name contained anywhere in it is passed over too.
constexpr std::string_view InboxExcluded = "DELETED ITEMS~~OUTBOX~~QUILLMARK ACCOUNTS~~CONTACTS~~CALENDAR~~SENT ITEMS~~DRAFTS";
// In sent mode only a folder whose upper-cased name occurs in this text is walked, so subfolders
// with other names return before their own children are looked at.
constexpr std::string_view SentIncluded = "SENT ITEMS";
constexpr const char* ConflictMessage =
    "One or more items in the folder you synchronised do not match. To resolve the conflicts, open the items, and "
    "then try this operation again.";
constexpr const char* OfflineMessage =
    "Microsoft outlook has not been configured to allow working in offline mode.  Please check the offline "
    "settings and then try this option.";

// Chooses receivedItem or sentItem, the procedure name in log lines, and whether passOver also
// ends when the window is unusable.
enum class Mode { In, Sent };

bool blank(std::string_view text) { return runtime::trim(text).empty(); }
bool holds(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }
// Only text is upper-cased, so upperPart must already be upper case.
bool holdsNoCase(std::string_view text, std::string_view upperPart) { return holds(runtime::ucase(text), upperPart); }

// Removes every apostrophe and double quote, not only the outer ones, then trims; entry ids pass
// through this before any lookup.
std::string withoutQuotes(std::string text) {
    std::erase(text, '\'');
    std::erase(text, '"');
    return runtime::trim(text);
}

// A leading quote dropped, and the text cut before the next one; apostrophes, then double quotes.
std::string quotesCut(std::string text) {
    // Example: "'Ann' <a@b>" trims, loses its leading apostrophe to give "Ann' <a@b>", and is cut
    // at the next apostrophe to give "Ann"; the double-quote round then finds nothing.
    for (const char quote : {'\'', '"'}) {
        text = runtime::trim(text);
        if (!text.empty() && text.front() == quote) text.erase(0, 1);
        if (const auto at = text.find(quote); at != std::string::npos) text.erase(at);
    }
    return text;
}

// The sender as the mail pass writes it: an address, or a name followed by " (E-mail)".
std::string senderText(std::string_view address, std::string_view entryText, std::string_view senderName) {
    std::string text;
    if (!blank(address)) {
        if (holds(address, "/")) {
            text = std::string(senderName);
            if (!holdsNoCase(runtime::trim(senderName), " (E-MAIL")) text += " (E-mail)";
        }
        if (holds(address, "@")) text = std::string(address);
    }
    if (!blank(entryText) && holds(entryText, "@")) text = std::string(entryText);
    // An empty result tells receivedItem there is no usable sender.
    if (blank(text)) return {};
    text = quotesCut(text);
    // After quote cutting, text with neither "@" nor "(E-MAIL" gets the suffix, so the result is
    // either an address or a name ending in " (E-mail)".
    if (!holds(text, "@") && !holdsNoCase(text, "(E-MAIL")) text = runtime::trim(text) + " (E-mail)";
    return text;
}

// One recipient of a sent mail as the mail pass writes it.
std::string recipientText(std::string_view address, std::string_view name, std::string_view entryText) {
    std::string text;
    if (!blank(address)) {
        if (holds(address, "/")) {
            text = runtime::trim(name);
            if (!holdsNoCase(name, " (E-MAIL")) text += " (E-mail)";
        }
        if (holds(address, "@")) text = runtime::trim(address);
    }
    if (blank(text) && !blank(entryText)) {
        if (holds(entryText, "@")) text = std::string(entryText);
        else if (!holdsNoCase(entryText, "E-MAIL")) text = std::string(entryText) + " (E-mail)";
    }
    if (blank(text)) return {};
    text = quotesCut(text);
    // Quote cutting can empty the text; for example "''" loses its leading apostrophe and is then
    // cut at the second one.
    if (blank(text)) return {};
    if (!holds(text, "@") && !holdsNoCase(text, "(E-MAIL")) text = runtime::trim(text) + " (E-mail)";
    return runtime::trim(text);
}

std::string attachmentList(const outlook::Item& mail) {
    std::string list;
    for (const auto& attachment : mail.attachments()->list()) {
        if (attachment->type() == outlook::AttachmentType::ByValue) list += attachment->displayName() + "*";
    }
    return list;
}

// Writes the value into a text user property of that name; the item is not saved here, so callers
// save it after setting all their marks.
void setMark(const outlook::Item& item, std::string_view name, const std::string& value) {
    item.userProperties()->add(name, outlook::UserPropertyType::Text, true)->setValue(value);
}

// An attachment of the mail in hand, already in the attachment store.
struct CopiedAttachment {
    std::string fileName;  // as the mail names it
    // Where the store put the file; removeCopies uses this to delete the file when no row refers
    // to it.
    mailtrack::StoredAttachment stored;
};

// An item's outcome that ends it early, with what the tally calls it.
struct Skip {
    // Passed to window_.tally.skipMail by passOver's handler, after which the loop moves on to the
    // next item.
    std::string reason;
};

// One pass over the mail folders; mode_, folderName_ and recordingSent_ describe the current walk,
// folder and item.
class MailPass {
public:
    MailPass(SyncWindow& window) : window_(window) {}
    void run();

private:
    bool walkTree(const outlook::FolderPtr& folder);
    void passOver(const outlook::FolderPtr& folder);
    // position is a 1-based index into items; each call returns after recording the mail or ends
    // by throwing Skip or a RuntimeError for passOver to sort out.
    void receivedItem(const outlook::Items& items, std::size_t position, std::size_t count);
    void sentItem(const outlook::Items& items, std::size_t position, std::size_t count);
    void recordReceived(const outlook::ItemPtr& item, const std::string& sender, const std::string& subject);
    bool recordSent(const outlook::ItemPtr& item, const std::string& subject, std::size_t position, std::size_t count);
    std::string recipientList(const outlook::Item& item, const std::string& subject);
    // A mail's attachments go into the attachment store before its rows are written: the copy is
    // what can fail, and failing then leaves no rows to undo.
    std::vector<CopiedAttachment> copyAttachments(const outlook::Item& item);
    // Each stored file's code and row; a file left without its row is removed.
    void recordAttachments(const std::vector<CopiedAttachment>& copies);
    void removeCopies(const std::vector<CopiedAttachment>& copies);
    // The history's step for one mail: its code, rows and attachment rows together.
    void indivisibly(const std::function<void()>& body);
    // Steps the pass passes over: no object, type mismatch and no current record silently, 438 and
    // 424 with a line; anything else goes on up.
    bool step(const std::function<void()>& body);
    // When the item carries several MailCode properties, the last one listed wins.
    void scanMarks(const outlook::Item& item, std::string& code) const;
    // A run ended between a mail's rows and its marks left rows the item does not know of: the
    // marks come back from them and the mail is not recorded twice.
    bool marksPutBack(outlook::Item& item, const std::string& entryId, const std::string& subject);
    std::string procedure() const { return mode_ == Mode::In ? "ProcessMailItems" : "ProcessSentMailItems"; }
    // Where the mail client was found closed: recording one sent mail is a stage of its own.
    std::string closedIn() const { return recordingSent_ ? "ProcItemSent" : procedure(); }
    void log(std::string_view line) const { window_.log(line); }
    // Raises ObjectNotSet when there is no tracker; step and run both pass over that error without
    // a log line.
    mailtrack::UpdtMail& tracker() const;

    SyncWindow& window_;
    // Shared with window_.tracker while the pass runs; closeTracker in run drops both references.
    std::shared_ptr<mailtrack::UpdtMail> tracker_;
    Mode mode_ = Mode::In;
    // Set by passOver and used only in log lines.
    std::string folderName_;
    // True only while recordSent runs, so a closed mail client found at that point is reported as
    // its own stage.
    bool recordingSent_ = false;
};

mailtrack::UpdtMail& MailPass::tracker() const {
    if (!tracker_) runtime::raise(err::ObjectNotSet);
    return *tracker_;
}

// Returns true when body finished. It returns false for the errors it swallows, and anything body
// changed before the error stays changed; for example, a scanMarks failure keeps whatever code was
// found up to then.
bool MailPass::step(const std::function<void()>& body) {
    try {
        body();
        return true;
    } catch (const runtime::RuntimeError& error) {
        const int number = error.number();
        if (number == err::ObjectNotSet || number == err::TypeMismatch || number == err::NoCurrentRecord) return false;
        if (number == err::NotSupported || number == err::ObjectRequired) {
            log("Error : Procedure : " + procedure() + " (Outlook Sync) : " + std::to_string(number) + " : " +
                error.description());
            return false;
        }
        throw;
    }
}

void MailPass::run() {
    log("");
    log("********");
    log("Start : UpdateMails");
    log("********");
    log("");
    // Conflicts are counted across both walks and reported once at the end.
    window_.conflicts = 0;
    ui::desktop().setMousePointer(ui::vbHourglass);
    // Disconnect errors are ignored, and both references are dropped, so the window no longer
    // holds the tracker after any ending.
    const auto closeTracker = [this] {
        if (tracker_) runtime::skipErrors([this] { tracker_->DisconnectFromMe(); });
        tracker_.reset();
        window_.tracker.reset();
    };
    try {
        // When the created object is not an UpdtMail the cast gives null, and the next tracker()
        // call raises ObjectNotSet, which the handler below passes over silently.
        tracker_ = std::dynamic_pointer_cast<mailtrack::UpdtMail>(
            runtime::registry().createObject(mailtrack::UpdtMailClassId));
        window_.tracker = tracker_;
        tracker().InitPublicProps();
        tracker().ConnectToMe();
        tracker().OpenRecset();

        log("");
        log("********");
        log("Start : Updating mails in Inbox Folder");
        log("********");
        log("");
        window_.progress(0);
        window_.phase("Synchronising mails from the Inbox folder in Outlook to " + window_.title() + " database...");
        mode_ = Mode::In;
        walkTree(window_.defaultFolder(6));

        window_.progress(0);
        window_.phase("Synchronising mails from the Sent Mails folder to " + window_.title() + " database...");
        log("");
        log("********");
        log("Start : Updating mails in Sent Items Folder");
        log("********");
        log("");
        mode_ = Mode::Sent;
        // The sent walk is skipped when the person stopped the run during the received walk.
        if (!window_.stopped) walkTree(window_.defaultFolder(5));
        log("End : UpdateMails");
    } catch (const runtime::RuntimeError& error) {
        const int number = error.number();
        // When the server is unavailable, the tracker is released before the window is told, and
        // the early return skips the conflict message and the pointer reset.
        if (number == err::ServerUnavailable) {
            closeTracker();
            window_.outlookClosed("UpdateMails");
            return;
        }
        // NoCurrentRecord and ObjectNotSet end the pass without a log line.
        if (number != err::NoCurrentRecord && number != err::ObjectNotSet) {
            const std::string tail = " ErrDesc(" + error.description() + ") : ErrNo(" + std::to_string(number) + ")";
            if (window_.offlineMark) {
                window_.ask(OfflineMessage, ui::vbInformation);
                log("Error : procedure : UpdateMails(Outlook Sync) : Skipped as working in offline mode with no "
                    "permission to access default outlook folders");
                log(tail);
                window_.setUsable(false);
            } else {
                log("ERROR : Procedure : Err_UpdateMails(Outlook Sync) : ErrNo(" + std::to_string(number) +
                    ") : + ErrDesc(" + error.description() + ")");
            }
        }
    }
    closeTracker();
    if (window_.stopped) return;
    // Conflicts from both walks are shown once, added to the tally and cleared.
    if (window_.conflicts > 0) {
        window_.ask(ConflictMessage, ui::vbInformation);
        window_.tally.conflicts += window_.conflicts;
        window_.conflicts = 0;
    }
    ui::desktop().setMousePointer(ui::vbDefault);
}

// Walks children before the folder itself. Returns false when the run is stopped or an error was
// logged, and each parent passes that false up, so the whole walk ends; a folder that the name
// rules pass over returns true so its siblings are still walked.
bool MailPass::walkTree(const outlook::FolderPtr& folder) {
    if (window_.stopped) return false;
    try {
        const std::string name = runtime::ucase(folder->name());
        if (mode_ == Mode::Sent && !holds(SentIncluded, name)) return true;
        if (mode_ == Mode::In && holds(InboxExcluded, name)) return true;
        std::vector<outlook::FolderPtr> children;
        const auto folders = folder->folders();
        // Children are collected by index 1 to count before any recursion starts.
        for (std::size_t i = 1; i <= folders->count(); ++i) children.push_back(folders->item(i));
        for (const auto& child : children) {
            if (!walkTree(child)) return false;
        }
        // Only a folder whose default item type is mail has its own items processed.
        if (!window_.stopped && folder->defaultItemType() == outlook::ItemType::Mail) passOver(folder);
        return !window_.stopped;
    } catch (const runtime::RuntimeError& error) {
        // A closed server goes up to run; any other error is logged here and ends the walk.
        if (error.number() == err::ServerUnavailable) throw;
        log("Error : LogErrorDelFolderTree : ErrDesc : " + error.description() + " : ErrNo : " +
            std::to_string(error.number()));
        return false;
    }
}

void MailPass::passOver(const outlook::FolderPtr& folder) {
    folderName_ = folder->name();
    // An unusable window skips this folder with a log line, but the walk goes on to the next
    // folder.
    if (!window_.usable()) {
        log("G_SHOWFORM = FALSE : SO SKIPPED THE PROCCESSING IN " + folderName_);
        return;
    }
    const auto items = folder->items();
    if (items->count() == 0) return;
    // Makes the folder know the ProcessLater field by saving a scratch mail that carries it and
    // then deleting that mail; a folder that already has the field is left alone, and any failure
    // is handled by step.
    step([&] {
        if (folder->fieldType(mark::ProcessLater)) return;
        auto scratch = items->add(outlook::ItemType::Mail);
        scratch->userProperties()->add(mark::ProcessLater, outlook::UserPropertyType::Text, true);
        scratch->set("Subject", "TempOutRestrictMailitemAny");
        scratch->save();
        // Gone for good: the folder keeps the field, Deleted Items no scratch mail.
        scratch->remove();
        runtime::skipErrors([&] { scratch->remove(); });
    });
    // count, fixed here, bounds the loop, while seen and percentOf follow the folder's live count.
    const std::size_t count = items->count();
    std::size_t seen = count;
    std::size_t percentOf = count;
    window_.progress(0);
    window_.phase(mode_ == Mode::In
                      ? "Synchronising mails from Inbox folder to " + window_.title() + " database..."
                      : "Synchronising mails from the Sent Mails folder to " + window_.title() + " database...");
    // repeat calls the lambda until it returns false; finish runs only when the loop did not leave
    // early.
    BatchedWrites writes(window_, tracker().quill().database(), *folder);
    bool left = false;  // the pass ends here, without its closing steps
    // Ending through leave skips finish, the final progress and the pointer reset below.
    const auto leave = [&] {
        left = true;
        return false;
    };
    std::size_t i = 0;
    writes.repeat([&] {
        if (++i > count) return false;
        // In sent mode an unusable window, which recordSent sets when it cannot make a code, also
        // ends the pass.
        if (window_.stopped || !tracker_ || (mode_ == Mode::Sent && !window_.usable())) {
            ui::desktop().setMousePointer(ui::vbDefault);
            return leave();
        }
        window_.mailInProgress = false;
        recordingSent_ = false;
        // When items were removed during the run, a position past the live count ends the loop
        // normally.
        if (i > items->count()) return false;
        try {
            if (mode_ == Mode::In) receivedItem(*items, i, count);
            else sentItem(*items, i, count);
        } catch (const Skip& skip) {
            window_.tally.skipMail(skip.reason);
        } catch (const runtime::RuntimeError& error) {
            const int number = error.number();
            if (number == err::ItemInConflict) {
                ++window_.conflicts;
                window_.tally.skipMail("in conflict");
                if (!error.description().empty()) {
                    const std::string tail = " : ErrNo(" + std::to_string(number) + ") : + ErrDesc(" +
                                             error.description() + ")";
                    if (mode_ == Mode::In) {
                        log("ERROR : Procedure : ProcessMailItems (Outlook Sync):" + folderName_ + tail);
                    } else {
                        log("");
                        log("ERROR : Procedure : ProcessSentMailItems (Outlook Sync): CONFLICT : " + folderName_ + tail);
                        log("");
                    }
                }
            } else if (number == err::ServerUnavailable) {
                window_.mailInProgress = false;
                window_.outlookClosed(closedIn());
                return leave();
            } else if (number == err::ObjectInvalid && window_.stopped) {
                log("Procedure : Outlook_Access(Outlook sync) : Exiting");
                return leave();
            } else {
                log("ERROR : Procedure : " + procedure() + "(Outlook Sync) : ProcessMailItems : ErrNo(" +
                    std::to_string(number) + ") : + ErrDesc(" + error.description() + ")");
                window_.tally.skipMail("failed");
                // A failure before recording began, that is with mailInProgress still false, ends
                // the whole pass; a failure once recordReceived or recordSent had started moves on
                // to the next mail.
                if (!window_.mailInProgress) return leave();
                log(" So Moving on to the next mail ");
            }
        }
        window_.mailInProgress = false;
        // For example, item 3 of 12 shows 25; a count of zero is treated as 1 to avoid dividing by
        // zero.
        window_.progress(static_cast<int>(
            runtime::toLong(100.0 * static_cast<double>(i) / static_cast<double>(percentOf == 0 ? 1 : percentOf))));
        window_.yield();
        const std::size_t now = items->count();
        // When the folder grew, the position jumps ahead by the growth (seen 100 and now 102 adds
        // 2 to i); a shrink is only logged in sent mode; either way the new count becomes the
        // baseline.
        if (now != seen) {
            // A folder that became empty ends the loop normally, so finish still runs.
            if (now == 0) return false;
            if (now > seen) {
                log("Procedure : ProcessMailItems : New mail got deleted/moved from Inbox ");
                i += now - seen;
            } else if (mode_ == Mode::Sent) {
                log("Procedure : ProcessMailItems : New mail got added in Inbox ");
            }
            seen = now;
            percentOf = now;
        }
        return true;
    });
    if (left) return;
    writes.finish();
    window_.progress(100);
    window_.itemCounter("");
    ui::desktop().setMousePointer(ui::vbDefault);
}

void MailPass::scanMarks(const outlook::Item& item, std::string& code) const {
    for (const auto& property : item.userProperties()->list()) {
        if (runtime::ucase(property->name()) == mark::MailCode) code = runtime::trim(runtime::textOrEmpty(property->value()));
    }
}

// Looks up a QMAUDIT row of Type MAIL with this entry id. When that row's MailID is a valid code,
// the code, Processed "1" and ProcessLater "0" marks are written and saved, and true makes the
// caller skip the mail; no database, no row or an invalid code give false.
bool MailPass::marksPutBack(outlook::Item& item, const std::string& entryId, const std::string& subject) {
    const auto& database = window_.quill().database();
    if (!database) return false;
    auto rows = database->CreateSnapshot("Select MailID from QMAUDIT where EntryID = " + db::sqlText(entryId) +
                                         " and Type = 'MAIL'");
    if (rows->Eof()) return false;
    const std::string code = runtime::trim(runtime::textOrEmpty(rows->Fields()[0].Value()));
    rows->Close();
    if (!common::isCode(code)) return false;
    setMark(item, mark::MailCode, code);
    setMark(item, mark::Processed, "1");
    setMark(item, mark::ProcessLater, "0");
    item.save();
    log("Marks put back from the history : SGCODE : " + code + " : Subject : " + subject + " in : " + folderName_);
    return true;
}

// Checks run in order, from readability, class and known code through entry id, history, sent flag
// and sender, and each failure throws Skip with its reason.
void MailPass::receivedItem(const outlook::Items& items, std::size_t position, std::size_t count) {
    const std::string number = std::to_string(position);
    const std::string counter = "Item#: " + number + "/" + std::to_string(count);
    outlook::ItemPtr item;
    outlook::ObjectClass objectClass{};
    try {
        item = items.item(position);
        objectClass = item->objectClass();
    } catch (const runtime::RuntimeError& error) {
        // Conflicts and a closed server go up to passOver's handlers; any other read failure skips
        // just this item.
        if (error.number() == err::ItemInConflict || error.number() == err::ServerUnavailable) throw;
        log("Skipped : as not MailItem could be generating 4095 error in folder because of Conflict");
        throw Skip{"unreadable"};
    }
    window_.itemCounter(counter);
    window_.yield();
    if (objectClass != outlook::ObjectClass::Mail) {
        log("Skipping " + std::to_string(static_cast<int>(objectClass)) + " in Folder : " + folderName_ +
            " Item No : " + number);
        throw Skip{"not a mail"};
    }
    const std::string subject = item->text("Subject");
    log("processing : Subject : " + subject);
    auto& mail = tracker();
    mail.InitPublicProps();
    std::string code;
    step([&] { scanMarks(*item, code); });
    if (!blank(code) && mail.Chk_RNRSearchSGCODE(code)) {
        const std::string direction = runtime::trim(runtime::textOrEmpty(mail.sCallOrType));
        if (direction == "I" || direction == "B") {
            log("Skipped as SGCODE : " + code + " for the mail item found in the database : Subject" + subject +
                " in Inbox ");
            throw Skip{"recorded already"};
        }
    }
    // Entry id with its quotes removed; the same text is used for the tracker search, the QMAUDIT
    // lookup and the new rows.
    const std::string entryId = withoutQuotes(item->entryId());
    if (entryId.empty()) {
        log("Skipped as entry id is empty : Subject : " + subject + " in Inbox folder");
        throw Skip{"no entry identifier"};
    }
    if (mail.Chk_RNRSearchErid(entryId)) {
        log("Skipped as Entry id for the mail item found in the database : Subject" + subject);
        throw Skip{"recorded already"};
    }
    if (marksPutBack(*item, entryId, subject)) throw Skip{"recorded already"};
    mail.sMailEntryID = entryId;
    step([&] { setMark(*item, mark::Processed, "0"); });

    if (!runtime::toBoolean(item->get("Sent"))) {
        log("Skipped mail as its sent property was found to be false ");
        throw Skip{"never sent"};
    }
    const std::string senderName = item->text("SenderName");
    if (blank(senderName)) {
        log("Skipped mail as SenderName is empty : subject : " + subject);
        throw Skip{"no sender"};
    }

    // The sender as a reply would address it.
    auto reply = item->reply();
    // Closes the reply without saving and ignores errors; every path after the reply is created
    // calls it, including the one that goes on to record the mail.
    const auto discard = [&] { runtime::skipErrors([&] { reply->close(outlook::CloseMode::Discard); }); };
    // Compares the first 17 characters of the reply's trimmed, upper-cased To field.
    if (runtime::ucase(runtime::left(runtime::trim(reply->text("To")), 17)) == "MICROSOFT OUTLOOK") {
        discard();
        log("Skipped mail as mail from Microsoft Outlook : subject : " + subject);
        throw Skip{"from the mail client"};
    }
    std::string address, entryText;
    try {
        // Only the reply's first recipient is read; a failure here is treated as a mail from the
        // client or its provider.
        const auto first = reply->recipients()->item(1);
        address = first->address();
        if (auto entry = first->addressEntry()) entryText = entry->name();
    } catch (const runtime::RuntimeError& error) {
        if (error.number() == err::ServerUnavailable) throw;
        discard();
        log("Skipped mail as mail from Microsoft Outlook/Provider : subject : " + subject);
        throw Skip{"from the mail client"};
    }
    if (blank(address) && blank(entryText)) {
        discard();
        log("Skipped mail as senders address + addressentry are empty : subject : " + subject);
        throw Skip{"no sender address"};
    }
    const std::string sender = senderText(address, entryText, senderName);
    if (blank(sender)) {
        discard();
        log("Skipped mail as trimmed senders address was found to be empty");
        throw Skip{"no sender address"};
    }
    window_.phase("Synchronising mail from " + sender + "...");
    window_.itemCounter(counter);
    window_.yield();
    discard();
    recordReceived(item, sender, subject);
}

// Runs body plainly when there is no open database, as part of the current batch when an
// indivisible step is already open, and otherwise as a step of its own.
void MailPass::indivisibly(const std::function<void()>& body) {
    const auto& database = tracker().quill().database();
    if (!database || !database->IsOpen()) return body();
    if (database->InIndivisibleStep()) return BatchedWrites::partOfBatch(body);
    database->RunIndivisibly(body);
}

// Header fields are read through step, so they may stay unset; attachments are copied before the
// indivisible step, and marks are saved only after it.
void MailPass::recordReceived(const outlook::ItemPtr& item, const std::string& sender, const std::string& subject) {
    auto& mail = tracker();
    std::string failure;
    bool recorded = false;
    window_.mailInProgress = true;
    mail.sMailSender = runtime::trim(sender);
    step([&] { mail.sMailCrDate = runtime::datePart(item->get("ReceivedTime").asDate()); });
    step([&] { mail.sMailAttachmentList = attachmentList(*item); });
    const auto attachments = copyAttachments(*item);
    indivisibly([&] {
        const std::string code = runtime::trim(mail.NewSGCODE("MAIL"));
        if (!common::isCode(code)) {
            log("Skipped mail as error in Generating MailID ");
            failure = "no mail code";
            return;
        }
        setMark(*item, mark::MailCode, code);
        mail.sMailSGCODE = code;
        mail.sMailSubj = runtime::trim(subject);
        mail.bIsUpdate = false;
        mail.sUpdateType = std::string();
        mail.sContactCode = std::string();
        mail.sCustomerAsgn = std::string();
        // The sender followed by ";" is the list given to the tracker; ChkToccLstR fills ToList
        // when the sender matches a contact, and that decides between the contact writer and the
        // unknown-sender writer below.
        const std::string list = sender + ";";
        mail.ToCc = list;
        mail.ToCcMlidAddr = list;
        mail.ToList = std::string();
        mail.ChkToccLstR(list, "CONTACT");
        mail.bIsUpdate = !blank(runtime::textOrEmpty(mail.ToList));
        if (mail.bIsUpdate) {
            if (blank(runtime::textOrEmpty(mail.sContIDEmailList))) {
                failure = "known sender without address";
                return;
            }
            if (!mail.UpdateRQmAuditFromIn("QMCONTACT")) {
                log("Skipped : As Error in updating qmMail : " + subject + " in : " + folderName_);
                failure = "writer failed";
                return;
            }
        } else {
            mail.ChkToccLstNR(list, "CONTACT");
            if (blank(runtime::textOrEmpty(mail.sMailAddressesNotPartOfDB)) || !mail.UpdateInMailNRQmAudit()) {
                log("Skipped : As Error in updating qmAudit : " + subject + " in : " + folderName_);
                failure = "writer failed";
                return;
            }
        }
        recordAttachments(attachments);
        recorded = true;
    });
    // When the step ended without recording, the stored files have no rows, so they are deleted.
    if (!recorded) removeCopies(attachments);
    if (recorded) {
        setMark(*item, mark::Processed, "1");
        setMark(*item, mark::ProcessLater, "0");
        item->save();
        ++window_.tally.mailsRecorded;
        return;
    }
    // Only a writer failure leaves the mail unread; other failures just skip it.
    if (failure == "writer failed") {
        // Left unread for the add-in's Process Mails to take up again.
        step([&] {
            auto fresh = item;
            fresh->set("UnRead", true);
            fresh->save();
        });
    }
    // The Skip reason is the failure text, for example "no mail code" or "writer failed".
    throw Skip{failure};
}

// Copies every attachment, not only those listed by value. On any exception it deletes the files
// already stored and rethrows, so the caller never holds files it was not given.
std::vector<CopiedAttachment> MailPass::copyAttachments(const outlook::Item& item) {
    std::vector<CopiedAttachment> copies;
    try {
        for (const auto& attachment : item.attachments()->list()) {
            const auto stored = mailtrack::storeAttachment(window_.quill().dataDrive(), *attachment);
            copies.push_back({attachment->fileName(), stored});
            // A long copy lets the person act; the mail's rows are finished before the window closes.
            window_.phase("Storing attachment " + copies.back().stored.oldName + "...");
            window_.yield();
        }
    } catch (...) {
        removeCopies(copies);
        throw;
    }
    return copies;
}

// Each stored file gets a new id and a row; a file whose id fails is deleted on its own and the
// rest go on.
void MailPass::recordAttachments(const std::vector<CopiedAttachment>& copies) {
    auto& mail = tracker();
    for (const auto& copy : copies) {
        const std::string code = runtime::trim(mail.NewAttachmentID(copy.fileName));
        if (!common::isCode(code)) {
            log("Error in generating Attahcment ID");
            removeCopies({copy});
            continue;
        }
        const auto& stored = copy.stored;
        log("Attachment Saved : sOldName : " + stored.oldName + " : sNewName : " + stored.newName);
        mail.UpdateQmAttachment(stored.oldName, stored.newName, code);
    }
}

void MailPass::removeCopies(const std::vector<CopiedAttachment>& copies) {
    for (const auto& copy : copies) mailtrack::removeStoredAttachment(window_.quill().dataDrive(), copy.stored);
}

// Runs the same checks as receivedItem, except that a known code skips the mail only for an O or B
// record.
void MailPass::sentItem(const outlook::Items& items, std::size_t position, std::size_t count) {
    const std::string number = std::to_string(position);
    outlook::ItemPtr item;
    outlook::ObjectClass objectClass{};
    try {
        item = items.item(position);
        objectClass = item->objectClass();
    } catch (const runtime::RuntimeError& error) {
        if (error.number() == err::ItemInConflict || error.number() == err::ServerUnavailable) throw;
        log("Skipped : as not MailItem could generating 4095 error in folder because of Conflict");
        throw Skip{"unreadable"};
    }
    auto& mail = tracker();
    mail.InitPublicProps();
    window_.itemCounter("Item#: " + number + "/" + std::to_string(count));
    window_.yield();
    if (objectClass != outlook::ObjectClass::Mail) {
        log("Skipped one item from sent folder : item no : " + number + " in folder : " + folderName_);
        throw Skip{"not a mail"};
    }
    const std::string subject = item->text("Subject");
    log("processing : Subject : " + subject);
    std::string code;
    step([&] { scanMarks(*item, code); });
    if (!blank(code) && mail.Chk_RNRSearchSGCODE(code)) {
        const std::string direction = runtime::trim(runtime::textOrEmpty(mail.sCallOrType));
        if (direction == "O" || direction == "B") {
            log("Skipped as SGCODE : " + code + " for the mail item found in the database : Subject" + subject +
                " in sent folder ");
            throw Skip{"recorded already"};
        }
    }
    const std::string entryId = withoutQuotes(item->entryId());
    if (entryId.empty()) {
        log("Skipped as entry id is empty : Subject" + subject + " in sent folder ");
        throw Skip{"no entry identifier"};
    }
    if (mail.Chk_RNRSearchErid(entryId)) {
        log("Skipped as Entry id for the mail item found in the database : Subject" + subject + " in sent folder ");
        throw Skip{"recorded already"};
    }
    if (marksPutBack(*item, entryId, subject)) throw Skip{"recorded already"};
    mail.sMailEntryID = entryId;
    step([&] { setMark(*item, mark::Processed, "0"); });
    // Set only around recordSent so closedIn reports the sent-recording stage; if recordSent
    // throws, passOver clears the flag before the next item.
    recordingSent_ = true;
    const bool recorded = recordSent(item, subject, position, count);
    recordingSent_ = false;
    if (!recorded) throw Skip{"no recipient recorded"};
}

std::string MailPass::recipientList(const outlook::Item& item, const std::string& subject) {
    std::string list;
    const auto recipients = item.recipients()->list();
    for (const auto& recipient : recipients) {
        if (recipient->displayType() == outlook::DisplayType::DistributionList) {
            // Without a name space a distribution list gives no entry and is left out.
            const auto entry = window_.nameSpace ? window_.nameSpace->addressLists()->findEntry(runtime::trim(recipient->name()))
                                                 : nullptr;
            if (!entry) continue;
            for (const auto& member : entry->members()->list()) {
                const std::string text = recipientText(member->address(), member->name(), "");
                if (text.empty()) {
                    log("Skipped while sending : As trimmed recipient addresss/names were found to be empty : Subject : " +
                        subject);
                    continue;
                }
                list += text + ";";
            }
            continue;
        }
        std::string entryText;
        step([&] {
            if (auto entry = recipient->addressEntry()) entryText = entry->name();
        });
        log("Address : " + recipient->address());
        log("Address : " + entryText);
        const std::string text = recipientText(recipient->address(), recipient->name(), entryText);
        if (text.empty()) {
            log("Skipped to next recipient as trimmed Address was found to be empty");
            continue;
        }
        list += text + ";";
    }
    return list;
}

// Recipients are resolved first so their addresses are filled in; a blank list returns false,
// which sentItem turns into a Skip.
bool MailPass::recordSent(const outlook::ItemPtr& item, const std::string& subject, std::size_t position,
                          std::size_t count) {
    auto& mail = tracker();
    step([&] { item->recipients()->resolveAll(); });
    log("Processing mail from : " + subject);
    std::string list;
    step([&] { list = recipientList(*item, subject); });
    if (blank(list)) {
        log("Skipped as trimmed Address was found to be empty");
        return false;
    }
    window_.phase("Synchronising mail sent to " + list + "...");
    window_.itemCounter("Item#: " + std::to_string(position) + "/" + std::to_string(count));
    window_.yield();

    mail.ToCcMlidAddr = list;
    step([&] { mail.sMailCrDate = runtime::datePart(item->get("ReceivedTime").asDate()); });
    mail.sMailSubj = runtime::trim(subject);
    step([&] {
        mail.sMailTo = runtime::trim(item->text("To"));
        mail.sMailCc = runtime::trim(item->text("CC"));
    });
    step([&] { mail.sMailAttachmentList = attachmentList(*item); });
    mail.ToList = std::string();
    // The tracker splits the list into recipients linked with accounts or contacts and recipients
    // not in the database; both results are cleared before each check so the previous mail's
    // values do not carry over.
    mail.ChkToccLstR(list, "CONTACT");
    mail.sMailAddressesNotPartOfDB = std::string();
    mail.ChkToccLstNR(list, "CONTACT");
    log("Recipients Linked with the database : " + runtime::textOrEmpty(mail.sMailAddressesPartOfDB));
    mail.ToCc = mail.ToList;
    log("Recipients not Linked with the database : " + runtime::textOrEmpty(mail.sMailAddressesNotPartOfDB));

    bool recorded = false;
    bool noCode = false;
    const bool unknown = !blank(runtime::textOrEmpty(mail.sMailAddressesNotPartOfDB));
    const bool accounts = !blank(runtime::textOrEmpty(mail.sAcctIDEmailList));
    const bool contacts = !blank(runtime::textOrEmpty(mail.sContIDEmailList));
    window_.mailInProgress = true;
    // Attachments are stored only when at least one writer will be tried.
    const auto attachments =
        unknown || accounts || contacts ? copyAttachments(*item) : std::vector<CopiedAttachment>{};
    indivisibly([&] {
        const std::string code = runtime::trim(mail.NewSGCODE("MAIL"));
        if (!common::isCode(code)) {
            noCode = true;
            return;
        }
        setMark(*item, mark::MailCode, code);
        mail.sMailSGCODE = code;
        // The unknown-recipient writer's result sets recorded, and the account and contact writers
        // can only raise it to true; for example, an unknown write that fails followed by a
        // contact write that succeeds still records the mail.
        if (unknown) recorded = mail.UpdateNRQmAuditFromSend();
        if (accounts && mail.UpdateRQmAuditFromSend("QMACCOUNT")) recorded = true;
        if (contacts && mail.UpdateRQmAuditFromSend("QMCONTACT")) recorded = true;
        if (recorded) recordAttachments(attachments);
    });
    if (!recorded) removeCopies(attachments);
    // A failed code makes the window unusable, which ends the sent pass at passOver's next item.
    if (noCode) {
        log("Error : Failed to genarate SGCODE");
        window_.setUsable(false);
        return false;
    }
    if (recorded) {
        setMark(*item, mark::Processed, "1");
        setMark(*item, mark::ProcessLater, "0");
        item->save();
        ++window_.tally.mailsRecorded;
    }
    window_.mailInProgress = false;
    return recorded;
}

}  // namespace

// Each call runs a new MailPass, so no folder or tracker state carries over between runs.
void synchroniseMails(SyncWindow& window) { MailPass(window).run(); }

}  // namespace mailsync
