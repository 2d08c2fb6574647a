// The add-in in `qm outlook`: its class and the mail tracking class it creates made creatable, and
// the actions that press its commands.

#include "addin/quill_connect.h"
#include "apps/qm/mail_marks.h"
#include "apps/qm/outlook_actions.h"
#include "mailtrack/updt_mail.h"

namespace qm {
namespace {

const bool addInRegistered = [] {
    addin::registerAddInClass();
    mailtrack::registerUpdtMailClass();
    return true;
}();

void press(OutlookActionContext& context, std::string_view caption) {
    context.user.click(caption);
    context.out << "Clicked " << caption << "\n";
}

const OutlookActionRegistration synchroniseAction{
    {"synchronise", "synchronise", "Bring the mail and contacts of the mail client into the database (File menu)", 0,
     {}, [](OutlookActionContext& context, const OutlookActionArgs&) { press(context, "Synchronise with Quillmark"); }}};

const OutlookActionRegistration processMailsAction{
    {"process-mails", "process-mails", "Record the waiting mail (the toolbar's Process Mails)", 0, {},
     [](OutlookActionContext& context, const OutlookActionArgs&) {
         press(context, "Process Mails");
         context.out << describe(inboxMarks(*context.user.store())) << "\n";
     }}};

}  // namespace
}  // namespace qm
