#pragma once
// Small routines the add-in's handlers share (AddinBas).

#include <string>
#include <string_view>

namespace addin {

// Every ' " and | replaced by a blank; the length never changes, so positions stay valid.
void quoteFreeText(std::string& text);
// The user's short date and time patterns; empty when the locale gives none.
std::string userDateFormat();
std::string userTimeFormat();
// The caption of whichever window is active; a missing window is ignored.
void setActiveWindowCaption(std::string_view caption);
// The quotation marks wrapped around a name or address ('Ann Lee', "Ann Lee") removed, apostrophes
// first and then double quotation marks, trimmed; a quote inside the text (O'Brien) stays, as
// such text reaches SQL only through the literal helper.
std::string withoutQuotes(std::string_view text);
// The text without any occurrence of the character, trimmed.
std::string removeCharacter(std::string_view text, std::string_view character);

}  // namespace addin
