#pragma once
// A database of each engine for the tests that run alike on both: a file, or a database of its own
// on the test run's server.

#include "platform/dao/dao.h"
#include "platform/dao/tests/temp_folder.h"
#include "testkit/test_server.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

namespace dao::testing {

enum class EngineKind { File, Server };

inline std::ostream& operator<<(std::ostream& out, EngineKind kind) {
    return out << (kind == EngineKind::File ? "File" : "Server");
}

inline std::string engineName(const ::testing::TestParamInfo<EngineKind>& info) {
    return info.param == EngineKind::File ? "File" : "Server";
}

// A new, empty database of the engine, and a second opening of it as another user's would be.
class EngineDatabase {
public:
    explicit EngineDatabase(EngineKind kind) : kind_(kind) {
        if (kind == EngineKind::Server) server_ = std::make_unique<testkit::ServerDatabase>();
        db = CreateDatabase(path(), connect());
    }
    DatabasePtr openAgain(bool exclusive = true) const { return OpenDatabase(path(), exclusive, false, connect()); }
    std::string connect() const { return server_ ? server_->connect() : ";pwd =Secret7"; }
    std::filesystem::path path() const { return server_ ? std::filesystem::path() : folder_ / "test.mdb"; }
    const testkit::ServerDatabase* server() const { return server_.get(); }

    DatabasePtr db;

private:
    EngineKind kind_;
    TempFolder folder_;
    std::unique_ptr<testkit::ServerDatabase> server_;
};

}  // namespace dao::testing
