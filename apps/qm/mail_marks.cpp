#include "apps/qm/mail_marks.h"

#include "common/mail_marks.h"
#include "platform/outlook/folder.h"
#include "platform/outlook/item.h"
#include "platform/outlook/items.h"
#include "platform/outlook/namespace.h"
#include "platform/outlook/user_properties.h"
#include "platform/runtime/convert.h"

namespace qm {

MailMarks inboxMarks(const outlook::Namespace& store) {
    MailMarks marks;
    store.getDefaultFolder(outlook::DefaultFolder::Inbox)->items()->forEach([&](const outlook::ItemPtr& item) {
        ++marks.mails;
        const auto properties = item->userProperties();
        if (runtime::toText(properties->value(common::mark::ProcessLater)) == "1") ++marks.markedForLater;
        if (runtime::toText(properties->value(common::mark::Processed)) == "1") ++marks.recorded;
    });
    return marks;
}

std::string describe(const MailMarks& marks) {
    return "The Inbox holds " + std::to_string(marks.mails) + (marks.mails == 1 ? " mail: " : " mails: ") +
           std::to_string(marks.markedForLater) + " marked to be recorded later, " + std::to_string(marks.recorded) +
           " recorded.";
}

}  // namespace qm
