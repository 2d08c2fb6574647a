#pragma once
// The class identifier the add-in registers itself under and the installer names in the mail
// client's list of add-ins: one constant, so the two never drift apart.

#include <string_view>

namespace addin {

inline constexpr std::string_view AddInClassId = "QMOutlookAddin.QuillConnect";

}  // namespace addin
