/*
 * Keeps one weak reference per path, opening and password in a mutex-guarded, process-wide map, so
 * that a repeated request for the same key returns the live connection. File paths are
 * canonicalised for the key, so two spellings of one file share an entry. Server connections come
 * from a caller-supplied factory. An entry is reused only while its connection is alive and open
 * and was recorded by the current process id.
 */
#include "platform/dao/detail/shared_connections.h"

#include "platform/dao/detail/sqlite_connection.h"

#include <filesystem>
#include <map>
#include <mutex>

#include <unistd.h>

namespace dao::detail {

namespace {

struct Key {
    std::string path;
    Opening opening;
    std::string password;
    auto operator<=>(const Key&) const = default;
};

struct Shared {
    std::weak_ptr<Connection> connection;
    // A child of fork() must not use its parent's connection.
    pid_t process;
};

std::string sameFileName(const std::string& path) {
    std::error_code ec;
    const auto canonical = std::filesystem::weakly_canonical(path, ec);
    // When canonicalisation fails the path is used as given, so the file still gets a key, though
    // another spelling of it will not match that key.
    return ec ? path : canonical.string();
}

}  // namespace

std::shared_ptr<Connection> sharedConnection(const std::string& address, Opening opening, const std::string& password,
                                             const std::function<std::shared_ptr<Connection>()>& make) {
    static std::mutex guard;
    static std::map<Key, Shared> open;
    const std::scoped_lock lock(guard);
    const Key key{address, opening, password};
    // A dead, closed or other-process entry is overwritten by the newly made connection under the
    // same key.
    if (const auto found = open.find(key); found != open.end() && found->second.process == getpid()) {
        if (auto connection = found->second.connection.lock(); connection && connection->isOpen()) return connection;
    }
    auto connection = make();
    open[key] = Shared{connection, getpid()};
    // Entries whose connections are gone go with the next opening.
    std::erase_if(open, [](const auto& entry) { return entry.second.connection.expired(); });
    return connection;
}

std::shared_ptr<Connection> sharedConnection(const std::string& path, Opening opening, const std::string& password) {
    return sharedConnection(sameFileName(path), opening, password, [&] {
        return std::make_shared<SqliteConnection>(path, opening, false, password);
    });
}

}  // namespace dao::detail
