/*
 * Counts the tracking marks on the Inbox and turns those counts, and a Process Mails tally, into
 * one sentence each. A mail counts as recorded when its Processed property reads as the text "1".
 * It counts as read but unrecorded when it is also not recorded, a mail rather than another kind
 * of item, and not unread. inboxMarks prefers the store's filters and falls back to visiting every
 * item; the two describe overloads only format.
 */
#include "apps/qm/mail_marks.h"

#include "apps/qm/counted.h"
#include "apps/qm/installation_setup.h"
#include "common/log_file.h"
#include "common/mail_marks.h"
#include "platform/outlook/folder.h"
#include "platform/outlook/item.h"
#include "platform/outlook/items.h"
#include "platform/outlook/namespace.h"
#include "platform/outlook/user_properties.h"
#include "platform/runtime/convert.h"

namespace qm {

namespace {

bool recorded(const outlook::Item& item) {
    return runtime::toText(item.userProperties()->value(common::mark::Processed)) == "1";
}

bool readUnrecorded(const outlook::Item& item) {
    return !recorded(item) && item.objectClass() == outlook::ObjectClass::Mail && !runtime::toBoolean(item.get("UnRead"));
}

}  // namespace

MailMarks inboxMarks(const outlook::Namespace& store) {
    const auto inbox = store.getDefaultFolder(outlook::DefaultFolder::Inbox);
    MailMarks marks;
    // The filters below work only when the folder defines both mark fields. markedForLater and
    // recorded are counted separately, so one mail can add to both.
    if (inbox->fieldType(common::mark::ProcessLater) && inbox->fieldType(common::mark::Processed)) {
        // Counted by the store's filters; only the read items are read one by one.
        const auto items = inbox->items();
        marks.mails = items->count();
        marks.markedForLater = items->restrict("[" + std::string(common::mark::ProcessLater) + "] = '1'")->count();
        marks.recorded = items->restrict("[" + std::string(common::mark::Processed) + "] = '1'")->count();
        // readUnrecorded is checked again for each item because the filter only narrowed the items
        // to read ones.
        items->restrict("[UnRead] = False")->forEach([&](const outlook::ItemPtr& item) {
            if (readUnrecorded(*item)) ++marks.readUnrecorded;
        });
        return marks;
    }
    // A folder that never saw the marks cannot filter by them.
    inbox->items()->forEach([&](const outlook::ItemPtr& item) {
        ++marks.mails;
        if (runtime::toText(item->userProperties()->value(common::mark::ProcessLater)) == "1") ++marks.markedForLater;
        // The else keeps recorded and readUnrecorded exclusive, matching the filtered path, where
        // readUnrecorded itself tests that the item is not recorded.
        if (recorded(*item)) ++marks.recorded;
        else if (readUnrecorded(*item)) ++marks.readUnrecorded;
    });
    return marks;
}

std::string describe(const MailMarks& marks) {
    // With 4 mails, none for later and 4 recorded, the result is the header's example sentence.
    // Any read mail that is not recorded adds one more sentence about what becomes of it.
    return "The Inbox holds " + counted(marks.mails, "mail", "mails") + ": " +
           std::to_string(marks.markedForLater) + " marked to be recorded later, " + std::to_string(marks.recorded) +
           " recorded." +
           (marks.readUnrecorded == 0 ? ""
                                      : " " + counted(marks.readUnrecorded, "read mail is", "read mails are") +
                                            " not recorded: Process Mails takes unread mail, synchronise brings in "
                                            "the rest.");
}

std::string describe(const addin::MailPassTally& pass) {
    using addin::MailOutcome;
    const std::size_t recorded = pass[MailOutcome::Recorded];
    const std::size_t later = pass[MailOutcome::MarkedForLater];
    // Skipped is every item the pass met that it neither recorded nor left for later.
    const std::size_t skipped = pass.total() - recorded - later;
    std::string text = "Process Mails recorded " + counted(recorded, "mail", "mails") + " and left " +
                       std::to_string(later) + " for later; skipped " + (skipped == 0 ? "none" : std::to_string(skipped));
    const std::string failed = "failed (the mail log " + common::datedLogName(installed::DataDrive, "WO") + " says why)";
    // Reasons print in this fixed order, whatever the order of the tally itself.
    const std::pair<MailOutcome, std::string> reasons[] = {
        {MailOutcome::RecordedAlready, "recorded already"},
        {MailOutcome::Read, "read"},
        {MailOutcome::NoSender, "without a sender"},
        {MailOutcome::Report, "from the mail client itself"},
        {MailOutcome::NotMail, "not a mail"},
        {MailOutcome::Failed, failed},
    };
    std::string separator = ": ";
    for (const auto& [outcome, reason] : reasons) {
        // Zero counts are left out; the first reason follows ": " and the rest follow ", ". Out of
        // 5 items, with 3 recorded, 0 left for later, 1 recorded already and 1 without a sender,
        // the text ends "skipped 2: 1 recorded already, 1 without a sender."
        if (pass[outcome] == 0) continue;
        text += separator + std::to_string(pass[outcome]) + " " + reason;
        separator = ", ";
    }
    return text + ".";
}

}  // namespace qm
