#pragma once
// The mail client running with the add-in in a scratch installation: the profile registered (no
// welcome question), the database made and filled as a benchmark wants it, and a person at a
// quiet terminal who answers Yes. One client runs in a process at a time, so `worldOf` keeps the
// world of one size and makes another in its place when asked.

#include "addin/addin_class_id.h"
#include "bench/scratch_root.h"
#include "db/password.h"
#include "db/tables.h"
#include "platform/dao/dao.h"
#include "platform/outlook/session/addin_list.h"
#include "platform/outlook/session/session_user.h"
#include "platform/ui/desktop.h"
#include "platform/ui/terminal_user.h"
#include "platform/win/installation.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

namespace bench {

class ClientWorld {
public:
    // `prepare` lays out what else the installation holds before the client starts (templates).
    // With a server, the database is that empty database on it instead of a file.
    ClientWorld(const std::string& name, const std::function<void(dao::Database&)>& fill,
                const std::function<void(const win::Installation&)>& prepare = {},
                const std::optional<dao::ServerAddress>& server = std::nullopt)
        : terminal_{std::cin, quiet_, bar_, false}, person_(answers(), terminal_), desktop_(person_) {
        namespace fs = std::filesystem;
        root_ = makeScratchInstallation(name);
        const auto& installation = win::installation();
        const std::string kind =
            server ? "[SQLSERVER NAME]\r\n\"" + server->host + "\"\r\n[SERVER DATABASE]\r\n\"" + server->database +
                         "\"\r\n[SERVER PATH]\r\n\"" + server->options + "\"\r\n[DATABASE]\r\n2\r\n"
                   : std::string("[DATABASE]\r\n0\r\n");
        std::ofstream(installation.resolve("C:\\WINDOWS\\SYSTEM\\Quillmark.INI"), std::ios::binary)
            << "[LOCAL DRIVE]\r\nD:\r\n[BRANVEL DRIVE]\r\nD:\r\n" << kind << "[REGISTERED USERS]\r\nBench User\r\n";
        fs::create_directories(installation.resolve("D:\\Data"));
        if (prepare) prepare(installation);
        dao::DatabasePtr database;
        if (server) {
            database = dao::CreateDatabase({}, dao::serverConnect(*server));
            db::createTables(*database);
        } else {
            db::createDatabase(installation.resolve("D:\\Data\\Quillmark.MDB"), db::defaultPassword());
            database = dao::OpenDatabase(installation.resolve("D:\\Data\\Quillmark.MDB"), false, false,
                                         db::connectText(db::databasePassword()));
        }
        fill(*database);
        database->Close();
        outlook::registerAddIn(addin::AddInClassId);
        outlook::SessionOptions options;
        options.profile = "Bench";
        options.currentUser = "Bench User";
        user = std::make_unique<outlook::SessionUser>(options);
        user->startSession();
    }

    ~ClientWorld() {
        if (user->inSession()) user->endSession();
        user.reset();
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }

    ClientWorld(const ClientWorld&) = delete;
    ClientWorld& operator=(const ClientWorld&) = delete;

    std::unique_ptr<outlook::SessionUser> user;

private:
    static ui::TerminalOptions answers() {
        ui::TerminalOptions options;
        options.yes = true;
        return options;
    }

    std::filesystem::path root_;
    std::ostringstream quiet_;
    ui::ProgressBar bar_{quiet_, false};
    ui::Terminal terminal_;
    ui::TerminalUser person_;
    ui::ScopedDesktop desktop_;
};

// The world of size n, made when first asked; the world of another size goes first.
template <class World>
World& worldOf(long n) {
    static std::map<long, std::unique_ptr<World>> worlds;
    if (!worlds.contains(n)) {
        worlds.clear();
        worlds.emplace(n, std::make_unique<World>(n));
    }
    return *worlds.at(n);
}

}  // namespace bench
