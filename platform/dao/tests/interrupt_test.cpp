// A statement asked to stop from elsewhere stops, and what it had changed is undone.
#include "platform/dao/dao.h"
#include "platform/dao/tests/temp_folder.h"
#include "platform/runtime/jet_errors.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

namespace {

using dao::testing::errorOf;
using dao::testing::TempFolder;

TEST(Interrupt, StopsALongStatementWithNothingChanged) {
    TempFolder folder;
    auto db = dao::CreateDatabase(folder / "test.mdb", ";pwd =Secret7");
    db->Execute("CREATE TABLE QMNOTE (Body MEMO)");
    const std::string pattern = "*" + std::string(100000, 'a') + "b*";
    // The first two rows match at once and are deleted; the last takes body x pattern steps to
    // refuse, far longer than any test may run.
    for (const std::string& body : {std::string(100000, 'a') + "b", std::string(100000, 'a') + "b",
                                    std::string(200000, 'a')})
        db->Execute("insert into QMNOTE values ('" + body + "')");
    const std::string longDelete = "delete from QMNOTE where Body like '" + pattern + "'";
    // The request may come before the delete starts or while it runs; either way it stops it.
    std::thread asker([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        dao::Interrupt();
    });
    EXPECT_EQ(errorOf([&] { db->Execute(longDelete); }), runtime::err::OperationCanceled);
    asker.join();
    // The request was answered: the next statement runs.
    EXPECT_EQ(db->CreateSnapshot("select * from QMNOTE")->RecordCount(), 3);
}

TEST(Interrupt, BetweenTheStatementsOfAnIndivisibleStepUndoesTheStep) {
    TempFolder folder;
    auto db = dao::CreateDatabase(folder / "test.mdb", ";pwd =Secret7");
    db->Execute("CREATE TABLE QMNOTE (Body MEMO)");
    EXPECT_EQ(errorOf([&] {
                  db->RunIndivisibly([&] {
                      db->Execute("insert into QMNOTE values ('first')");
                      dao::Interrupt();
                      db->Execute("insert into QMNOTE values ('second')");
                  });
              }),
              runtime::err::OperationCanceled);
    EXPECT_EQ(db->CreateSnapshot("select * from QMNOTE")->RecordCount(), 0);
}

}  // namespace
