#pragma once
// The address text of one recipient of a mail being sent: its Internet address, or for a
// recipient without one its name followed by " (E-mail)". Distribution lists give their members.

#include "platform/outlook/forward.h"

#include <string>
#include <string_view>

namespace addin {

// t from the address (a), the name and the address entry's text (e); "" when nothing usable.
std::string recipientText(std::string_view address, std::string_view name, std::string_view entryText);

}  // namespace addin
