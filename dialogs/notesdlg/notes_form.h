#pragma once
// Notesassociation: "Note Attachment". The person chooses "Account" or "Contact", names one in the
// picker or the advanced search, and OK writes the note's rows. The window stays above the others
// but steps back while a search window is open.

#include "platform/dao/dao.h"
#include "platform/runtime/event.h"
#include "platform/ui/form.h"

#include <string>
#include <vector>

namespace ui {
class ComboBox;
class CommandButton;
}  // namespace ui

namespace namectl {
class QMName;
}

namespace notesdlg {

class Notesassociation : public ui::Form {
public:
    Notesassociation(std::string entryId, std::string notes, dao::DatabasePtr database);
    ~Notesassociation() override;

private:
    void opening();
    void typeChanged();
    void pickerLeft();
    void advancedSearch();
    void attach();
    void writeRows();
    void doNotAttach();
    bool typeChosen() const;
    bool contactChosen() const;
    void keepOnTop(bool topmost);

    std::string entryId_, notes_;
    dao::DatabasePtr database_;
    ui::ComboBox& type_;
    namectl::QMName& picker_;
    ui::CommandButton& search_;
    ui::CommandButton& dontAttach_;
    ui::CommandButton& okay_;
    std::vector<runtime::Connection> connections_;
};

}  // namespace notesdlg
