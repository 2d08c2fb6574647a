#pragma once
// An installation in a scratch folder that holds nothing but a new database file, for the
// benchmarks of components that are handed a database; the folder goes when it does.

#include "bench/scratch_root.h"
#include "db/password.h"
#include "db/tables.h"
#include "platform/dao/dao.h"
#include "platform/win/installation.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace bench {

class ScratchDatabase {
public:
    explicit ScratchDatabase(const std::string& name) {
        namespace fs = std::filesystem;
        root_ = makeScratchInstallation(name);
        const auto& installation = win::installation();
        std::ofstream(installation.resolve("C:\\WINDOWS\\SYSTEM\\Quillmark.INI"), std::ios::binary)
            << "[LOCAL DRIVE]\r\nC:\r\n[BRANVEL DRIVE]\r\nD:\r\n[DATABASE]\r\n0\r\n[REGISTERED USERS]\r\n";
        fs::create_directories(installation.resolve("D:\\Data"));
        database = db::createDatabase(installation.resolve("D:\\Data\\Quillmark.MDB"), db::defaultPassword());
    }
    ~ScratchDatabase() {
        database->Close();
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    ScratchDatabase(const ScratchDatabase&) = delete;
    ScratchDatabase& operator=(const ScratchDatabase&) = delete;

    dao::DatabasePtr database;

private:
    std::filesystem::path root_;
};

}  // namespace bench
