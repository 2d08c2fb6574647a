/*
 * Three independent switches over Component with no shared state: the deliverable's build name,
 * the configuration file its read errors name, and whether its reports use a plain OK box.
 */
#include "common/component.h"

namespace common {

std::string_view componentName(Component component) {
    switch (component) {
    case Component::MailAddin: return "mailaddin";
    case Component::MailTrack: return "mailtrack";
    case Component::SynMail: return "synmail";
    case Component::MailSync: return "mailsync";
    case Component::DataComp: return "datacomp";
    case Component::ActivityCtl: return "activityctl";
    case Component::NameCtl: return "namectl";
    case Component::ListCtl: return "listctl";
    case Component::AccountCtl: return "accountctl";
    case Component::ContEntryCtl: return "contentryctl";
    case Component::SearchDlg: return "searchdlg";
    case Component::MasterDlg: return "masterdlg";
    case Component::OpportunityDlg: return "opportunitydlg";
    case Component::ActivityList: return "activitylist";
    case Component::NotesDlg: return "notesdlg";
    case Component::TaskProps: return "taskprops";
    case Component::Associate: return "associate";
    }
    // Every enumerator returns inside the switch, so only a value cast from outside the
    // enumeration reaches this empty name.
    return "";
}

std::string_view configurationFileWording(Component component) {
    switch (component) {
    case Component::TaskProps:
    case Component::MailSync:
    case Component::SynMail:
    case Component::MailTrack:
    case Component::MailAddin:
        return "\\Quillmark.INI file.";
    // The other twelve of the seventeen components name the other file.
    default:
        return "\\VizidAviva.INI file.";
    }
}

bool reportsInPlainBox(Component component) {
    switch (component) {
    case Component::ActivityCtl:
    case Component::SearchDlg:
    case Component::Associate:
    case Component::MasterDlg:
    case Component::ActivityList:
    case Component::NameCtl:
        return true;
    // The other eleven components, DataComp among them, report in an information box.
    default:
        return false;
    }
}

}  // namespace common
