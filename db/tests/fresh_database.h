/*
 * Gives a test a newly made database in a folder of its own. The constructor makes a unique
 * temporary folder and creates the database there with the shipped default password and all system
 * tables. The destructor closes the database if it is still open and removes the folder, ignoring
 * errors. Copying is deleted, so exactly one object removes each folder.
 */
#pragma once
// A new database, made as the installation makes it, in a temporary folder removed afterwards.

#include "db/password.h"
#include "db/tables.h"
#include "platform/dao/dao.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace db::testing {

class FreshDatabase {
public:
    FreshDatabase() {
        std::string pattern = (std::filesystem::temp_directory_path() / "qm-db-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
        folder_ = pattern;
        database_ = createDatabase(file(), defaultPassword());
    }
    ~FreshDatabase() {
        if (database_ && database_->IsOpen()) database_->Close();
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }
    FreshDatabase(const FreshDatabase&) = delete;
    FreshDatabase& operator=(const FreshDatabase&) = delete;

    dao::Database& operator*() const { return *database_; }
    dao::Database* operator->() const { return database_.get(); }
    std::filesystem::path file() const { return folder_ / "Quillmark.MDB"; }

private:
    std::filesystem::path folder_;
    dao::DatabasePtr database_;
};

}  // namespace db::testing
