#pragma once
// The attachment store, data drive + "\Documents\": every stored attachment is one file there. A
// file keeps its plain name unless that name is taken; then "_1", "_2", … go before its extension
// (Offer.doc, Offer_1.doc, Offer_2.doc; README, README_1). Whatever name a mail claims, only its
// plain file name is used, so no attachment is written outside the store. A name longer than the
// file system takes (255 bytes) is shortened before its extension.

#include "mailtrack/build.h"
#include "platform/outlook/forward.h"

#include <string>

namespace mailtrack {
inline namespace QM_UPDTMAIL_BUILD {

struct StoredAttachment {
    std::string oldName;  // the attachment's plain file name
    std::string newName;  // the name of the file in the store
};

// Saves the attachment into the store under the name the rule gives and returns both names. A name
// is taken when a file of that name exists in any case, as on Windows. The chosen name is taken
// (its file created) before the save, so two callers never store under one name. A failed save
// leaves no file behind and raises its run-time error (the caller's concern).
StoredAttachment storeAttachment(const std::string& dataDrive, const outlook::Attachment& attachment);
// Takes a stored file out of the store again, for an attachment whose row was not written; a file
// already gone is no failure.
void removeStoredAttachment(const std::string& dataDrive, const StoredAttachment& stored);

}  // namespace QM_UPDTMAIL_BUILD
}  // namespace mailtrack
