// Notes added to or changed in the Notes folder: each change the person makes opens the notes
// association dialog once, in which they tie the note to an account or contact. The add-in's own
// save of the note that follows is known by its entry identifier and opens nothing.
#include "addin/addin_state.h"
#include "addin/quill_orvak_class.h"

#include "platform/outlook/folder.h"
#include "platform/outlook/item.h"
#include "platform/outlook/items.h"
#include "platform/outlook/namespace.h"
#include "platform/runtime/registry.h"
#include "platform/runtime/skip.h"
#include "platform/runtime/text.h"

#include <vector>

namespace addin {

using runtime::skipErrors;

namespace {

constexpr std::size_t NoteTextLength = 255;
constexpr std::string_view NotesClassId = "QMNotesAssociation.QMNotes";

}  // namespace

void QuillOrvakClass::watchNotes() {
    auto items = namespace_->getDefaultFolder(outlook::DefaultFolder::Notes)->items();
    auto heard = [this](bool changed) {
        return [this, changed](const outlook::ItemPtr& item) {
            if (addInState().synchronisingNow) return;
            skipErrors([&] { noteArrived(item, changed); });
        };
    };
    connections_.push_back(items->ItemAdd.connect([items, heard](const outlook::ItemPtr& item) { heard(false)(item); }));
    connections_.push_back(items->ItemChange.connect([items, heard](const outlook::ItemPtr& item) { heard(true)(item); }));
}

// The note's text goes to the dialog as the person wrote it: the dialog makes its own summary.
void QuillOrvakClass::noteArrived(const outlook::ItemPtr& note, bool changed) {
    if (runtime::ucase(note->messageClass()) != "IPM.STICKYNOTE") return;
    const std::string entryId = note->entryId();
    if (changed && entryId == noteInHand_) {
        noteInHand_.clear();
        return;
    }
    noteInHand_ = entryId;
    skipErrors([&] {
        if (!runtime::registry().isRegistered(NotesClassId)) return;
        auto dialog = runtime::registry().createObject(NotesClassId);
        dialog->setProperty("IsDbPassed", false);
        dialog->setProperty("QMEntryId", entryId);
        const std::string body = note->text("Body");
        if (!body.empty()) dialog->setProperty("QMNotes", runtime::trim(runtime::left(body, NoteTextLength)));
        std::vector<runtime::Variant> none;
        dialog->invoke("Load", none);
        dialog->invoke("Unload", none);
    });
    skipErrors([&] { note->save(); });
}

}  // namespace addin
