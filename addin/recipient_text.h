#pragma once
// The address text of one recipient of a mail being sent: its Internet address, or for a
// recipient without one its name followed by " (E-mail)", the form matching looks for.

#include <string>
#include <string_view>

namespace addin {

// From the recipient's address, name and address entry text; "" when nothing usable is left.
std::string recipientText(std::string_view address, std::string_view name, std::string_view entryText);

// The quotation marks wrapped around a name ('Ann Lee', "Ann Lee") removed, apostrophes first and
// then double quotation marks; a quote inside the text (O'Brien) stays, as the text reaches SQL
// only through the literal helper.
std::string withoutQuotes(std::string_view text);

}  // namespace addin
