#pragma once
// The user properties the add-in leaves on a mail item. They are stored with the mail, so the
// names stay exactly as the first installations wrote them.

#include <string_view>

namespace common::mark {

// "1" once the mail's history rows are written; a sent mail carries "0" until it is recorded.
inline constexpr std::string_view Processed = "ORVAKPROCESSED";
// "1" on a mail that arrived while the add-in only marks: the next Process Mails records it.
inline constexpr std::string_view ProcessLater = "ORVAKProcLater";
// The spelling the mark for later is created under; user properties are found in any case.
inline constexpr std::string_view ProcessLaterCreated = "ORVAKPROCLater";
// The mail code (SGCODE) the mail's history rows carry, as decimal digits.
inline constexpr std::string_view MailCode = "ZIVAZIZAVIZ";

}  // namespace common::mark
