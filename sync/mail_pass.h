#pragma once
// The mail pass of a run: every mail of the Inbox tree and of Sent Items recorded through the
// synchroniser's build of the mail tracking library, one library object for the whole pass; mail
// recorded already (by its code or its entry identifier) is skipped.

namespace mailsync {

class SyncWindow;

void synchroniseMails(SyncWindow& window);

}  // namespace mailsync
