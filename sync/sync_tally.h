#pragma once
// What one synchroniser run did, for whoever started it to tell the person: contacts and accounts,
// mails recorded and skipped by reason, conflicts. The run keeps its own; the last one of the
// process stays readable after the run is gone.

#include <map>
#include <string>

namespace mailsync {

struct SyncTally {
    int contactsAdded = 0;
    int contactsUpdated = 0;
    int contactsSkipped = 0;
    int accountsCreated = 0;
    int mailsRecorded = 0;
    // Why mails were left, by a short reason ("recorded already", "no sender", ...).
    std::map<std::string, int> mailsSkipped{};
    int conflicts = 0;
    bool displayed = false;      // a run was started at all
    bool ran = false;            // the passes started
    bool completed = false;      // the run reached its end and its last-run record
    bool stoppedByUser = false;  // the person declined or stopped it

    void skipMail(const std::string& reason) { ++mailsSkipped[reason]; }
    // The counts as they were at an earlier moment, for work undone since; what became of the run
    // itself stays.
    void countsBackTo(const SyncTally& earlier) {
        contactsAdded = earlier.contactsAdded;
        contactsUpdated = earlier.contactsUpdated;
        contactsSkipped = earlier.contactsSkipped;
        accountsCreated = earlier.accountsCreated;
        mailsRecorded = earlier.mailsRecorded;
        mailsSkipped = earlier.mailsSkipped;
        conflicts = earlier.conflicts;
    }
};

// The tally of the last run of this process.
SyncTally& lastSyncTally();

}  // namespace mailsync
