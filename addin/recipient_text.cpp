#include "addin/recipient_text.h"

namespace addin {

std::string recipientText(std::string_view, std::string_view, std::string_view) { return ""; }

}  // namespace addin
