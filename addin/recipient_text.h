#pragma once
// The address text of one recipient of a mail being sent: its Internet address, or for a
// recipient without one its name followed by " (E-mail)", the form matching looks for.

#include <string>
#include <string_view>

namespace addin {

// From the recipient's address, name and address entry text; "" when nothing usable is left.
std::string recipientText(std::string_view address, std::string_view name, std::string_view entryText);

}  // namespace addin
