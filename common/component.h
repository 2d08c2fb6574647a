#pragma once
// The deliverables that carry the foundation. Which one a foundation object belongs to decides two
// wordings: the file named in a configuration read error, and whether reports are information boxes
// with the product title or plain OK boxes.

#include <string_view>

namespace common {

enum class Component {
    MailAddin,
    MailTrack,
    SynMail,
    MailSync,
    DataComp,
    ActivityCtl,
    NameCtl,
    ListCtl,
    AccountCtl,
    ContEntryCtl,
    SearchDlg,
    MasterDlg,
    OpportunityDlg,
    ActivityList,
    NotesDlg,
    TaskProps,
    Associate,
};

// The deliverable's name as the build knows it: "mailaddin", "taskprops".
std::string_view componentName(Component component);

// "\Quillmark.INI file." or "\VizidAviva.INI file.": the end of a configuration read error.
std::string_view configurationFileWording(Component component);

// Whether the component reports in a plain OK box rather than an information box.
bool reportsInPlainBox(Component component);

}  // namespace common
