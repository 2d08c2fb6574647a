#pragma once
// The connections a process holds, one per file, opening and password: a second opening of the
// same file in the same process uses the first one's connection. The key is derived once, the
// decrypted pages stay in one cache instead of two that empty each other on every commit, and
// the databases of a process share their transactions, as the databases of one workspace do.

#include "platform/dao/detail/connection.h"

#include <functional>
#include <memory>
#include <string>

namespace dao::detail {

// The process's open connection to the file, or a new one (which later openings share).
std::shared_ptr<Connection> sharedConnection(const std::string& path, Opening opening, const std::string& password);
// The same for a server's database, known by its address (a connect text without the password).
std::shared_ptr<Connection> sharedConnection(const std::string& address, Opening opening, const std::string& password,
                                             const std::function<std::shared_ptr<Connection>()>& make);

}  // namespace dao::detail
