/*
 * Exposes the note-attachment window as a registered runtime object. The caller sets QMNotes and
 * QMEntryId, may hand in a database, calls Load to show the modal window, then calls Unload.
 * registerNotesClass makes the class creatable by NotesClassId.
 */
#include "dialogs/notesdlg/qm_notes.h"

#include "common/harmless_failures.h"
#include "dialogs/notesdlg/notes_form.h"
#include "platform/runtime/members.h"
#include "platform/runtime/registry.h"

#include <memory>

namespace notesdlg {

QMNotes::QMNotes() = default;

QMNotes::~QMNotes() = default;

// Any error from database_.load() is skipped, not only the harmless ones. The window blocks until
// it is closed.
void QMNotes::Load() {
    common::endQuietly([this] {
        runtime::skipErrors([this] { database_.load(); });
        Notesassociation window(entryId_, notes_, quill_.database());
        window.show(ui::vbModal);
    });
}

// The note and entry id are cleared every time. The database is closed only when the component
// opened it itself.
void QMNotes::Unload() {
    entryId_.clear();
    notes_.clear();
    if (database_.isDbPassed()) return;
    runtime::skipErrors([this] { database_.unload(); });
}

const runtime::MemberTable& QMNotes::memberTable() const {
    static const runtime::MemberTable table =
        runtime::Members<QMNotes>()
            .property("QMNotes", &QMNotes::notes, &QMNotes::setNotes)
            .property("QMEntryId", &QMNotes::entryId, &QMNotes::setEntryId)
            .method("Load", &QMNotes::Load)
            .method("Unload", &QMNotes::Unload)
            .property("DaoDatabase", [](QMNotes& o) { return runtime::ObjectPtr(o.quill_.database()); },
                      &QMNotes::setDaoDatabase)
            .property("IsDbPassed", [](QMNotes& o) { return o.database_.isDbPassed(); }, &QMNotes::setIsDbPassed);
    return table;
}

void registerNotesClass() {
    runtime::registry().registerClass(NotesClassId, [] { return std::make_shared<QMNotes>(); });
}

}  // namespace notesdlg
