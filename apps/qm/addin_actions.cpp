// The add-in in `qm outlook`: its class and the mail tracking class it creates made creatable, and
// the actions that press its commands.

#include "addin/addin_state.h"
#include "addin/quill_connect.h"
#include "apps/qm/mail_marks.h"
#include "apps/qm/outlook_actions.h"
#include "controls/activityctl/qm_appointment.h"
#include "dialogs/activitylist/qm_activity_list.h"
#include "controls/contentryctl/qm_outl_cont_entry.h"
#include "controls/namectl/qm_name.h"
#include "dialogs/masterdlg/qm_master.h"
#include "dialogs/notesdlg/qm_notes.h"
#include "dialogs/opportunitydlg/qm_oppr.h"
#include "dialogs/searchdlg/search_engine.h"
#include "dialogs/taskprops/ex_task.h"
#include "mailtrack/updt_mail.h"
#include "platform/outlook/session/application.h"
#include "sync/qm_sync.h"

namespace qm {

namespace {

// Clicks the command by its caption as the session's person would, then echoes the click, so each
// action's output starts with what was pressed.
void press(OutlookActionContext& context, std::string_view caption) {
    context.user.click(caption);
    context.out << "Clicked " << caption << "\n";
}

}  // namespace

// Registers the session application for the given profile, then the add-in, the mail tracking
// class and the controls, dialogs and synchroniser reached from its commands, so that each can be
// created by name while the session runs.
void makeSessionClassesCreatable(const std::string& profile) {
    outlook::Application::registerClass(profile);
    addin::registerAddInClass();
    mailtrack::registerUpdtMailClass();
    namectl::registerQMNameClass();
    contentryctl::registerContactEntryClass();
    searchdlg::registerSearchEngineClass();
    activityctl::registerAppointmentClass();
    opportunitydlg::registerOpportunityClass();
    masterdlg::registerMasterClass();
    activitylist::registerActivityListClass();
    notesdlg::registerNotesClass();
    taskprops::registerExTaskClass();
    mailsync::registerSynchroniserClass();
}

// Prints only the click line.
void synchronise(OutlookActionContext& context, const OutlookActionArgs&) {
    press(context, "Synchronise with Quillmark");
}

// The add-in's last pass and the inbox marks are read after the click, so what is printed reflects
// the processing just triggered.
void processMails(OutlookActionContext& context, const OutlookActionArgs&) {
    press(context, "Process Mails");
    context.out << describe(addin::addInState().lastPass) << "\n";
    context.out << describe(inboxMarks(*context.user.store())) << "\n";
}

}  // namespace qm
