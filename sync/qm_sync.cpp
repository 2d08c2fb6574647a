/*
 * Exposes the bulk synchroniser as a runtime object. Display builds a fresh SyncWindow from the
 * caption and runs the whole synchronisation inside it with errors swallowed, then copies the
 * window's tally into the process-wide last-run tally. CloseUp closes that window if one exists.
 * Registration adds the tracking library class before the synchroniser's own factory.
 */
#include "sync/qm_sync.h"

#include "mailtrack/updt_mail.h"
#include "platform/runtime/convert.h"
#include "platform/runtime/members.h"
#include "platform/runtime/registry.h"
#include "platform/runtime/skip.h"
#include "platform/runtime/text.h"
#include "sync/sync_window.h"

namespace mailsync {

QmSync::QmSync() = default;

QmSync::~QmSync() = default;

bool QmSync::Display() {
    std::string title = runtime::textOrEmpty(caption_);
    if (title.empty()) {
        title = "Quillmark";
        caption_ = title;
    }
    // Cleared before the window exists, so a failure while constructing it leaves no counts from
    // an earlier run.
    lastSyncTally() = SyncTally{};
    window_ = std::make_unique<SyncWindow>(title);
    window_->tally.displayed = true;
    runtime::skipErrors([this] { window_->display(); });
    lastSyncTally() = window_->tally;
    return false;
}

runtime::Variant QmSync::CloseUp() {
    if (window_) runtime::skipErrors([this] { window_->closeWindow(); });
    return {};
}

const runtime::MemberTable& QmSync::memberTable() const {
    static const runtime::MemberTable table = runtime::Members<QmSync>()
                                                  .property("sMessageCaption", &QmSync::sMessageCaption,
                                                            &QmSync::setMessageCaption)
                                                  .method("Display", &QmSync::Display)
                                                  .method("CloseUp", &QmSync::CloseUp);
    return table;
}

void registerSynchroniserClass() {
    // The synchroniser's build of the tracking library goes wherever the synchroniser goes.
    mailtrack::registerUpdtMailClass();
    runtime::registry().registerClass(SynchroniserClassId, [] { return std::make_shared<QmSync>(); });
}

}  // namespace mailsync
