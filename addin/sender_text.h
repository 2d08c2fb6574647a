#pragma once
// The sender text of a received mail: the sender's Internet address, or for a sender without one
// a display form (the name followed by " (E-mail)"), the form matching looks for.

#include "addin/addin_state.h"

#include <string>
#include <string_view>

namespace addin {

// From the first recipient of a reply to the mail: its address and its address entry's text, and
// the mail's sender name. Blank when nothing usable is left. Only the command pass makes a display
// form from an address entry without "@".
std::string senderText(std::string_view address, std::string_view entryText, std::string_view senderName,
                       MailPass pass);

}  // namespace addin
