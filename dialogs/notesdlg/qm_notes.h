#pragma once
// QMNotes: the window "Note Attachment", in which the user ties an Outlook note to one account or
// one contact. The caller gives the note's entry identifier (QMEntryId) and text (QMNotes) and
// calls Load, which returns when the window closes; OK writes the note's QMNOTES row and its one
// "NOTE" history row, "Do not attach" writes nothing.

#include "common/component_database.h"
#include "common/qm_quill.h"
#include "platform/dao/dao.h"
#include "platform/runtime/object.h"

#include <string>
#include <string_view>

namespace notesdlg {

inline constexpr std::string_view NotesClassId = "QMNotesAssociation.QMNotes";

class QMNotes : public runtime::Object {
public:
    QMNotes();
    ~QMNotes() override;
    std::string typeName() const override { return "QMNotes"; }

    const std::string& notes() const { return notes_; }
    void setNotes(const std::string& text) { notes_ = text; }
    const std::string& entryId() const { return entryId_; }
    void setEntryId(const std::string& entryId) { entryId_ = entryId; }
    // Shows the window modally. Never fails to the caller.
    void Load();
    // Closes the component's own database; a handed-in one stays open.
    void Unload();
    void setDaoDatabase(dao::DatabasePtr database) { database_.setDaoDatabase(std::move(database)); }
    void setIsDbPassed(bool passed) { database_.setIsDbPassed(passed); }

protected:
    const runtime::MemberTable& memberTable() const override;

private:
    common::QMQuill quill_{common::Component::NotesDlg};
    common::ComponentDatabase database_{quill_};
    std::string notes_, entryId_;
};

// Registers NotesClassId in runtime::registry().
void registerNotesClass();

}  // namespace notesdlg
