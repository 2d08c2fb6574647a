#pragma once
// What every qm command is given: the installation root and the mail profile.

#include "platform/win/installation.h"

#include <optional>
#include <stdexcept>
#include <string>

namespace qm {

struct GlobalOptions {
    std::optional<std::string> root;  // --root DIR
    std::optional<std::string> profile;  // --profile NAME, else the installation's own profile

    win::Installation installation() const { return win::Installation(win::Installation::chooseRoot(root)); }
};

// A failure the user can act on: qm prints the message on one line and exits 1.
class UserError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace qm
