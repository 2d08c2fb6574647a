#pragma once
// The contact pass of a run: every item of the default Contacts folder into QMCONTACT, a plain
// contact the database does not know replaced by an item of the system's contact form, and every
// contact with a company tied to its account (made, row and item, when there is none).

#include <string>
#include <string_view>

namespace mailsync {

class SyncWindow;

void synchroniseContacts(SyncWindow& window);

// Apostrophes, asterisks, vertical bars, semicolons, tildes and double quotation marks removed,
// then trimmed.
std::string cleaned(std::string_view text);

}  // namespace mailsync
