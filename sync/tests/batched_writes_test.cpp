/*
 * Checks how BatchedWrites settles a batch when the third of three received mails fails, once
 * before that mail's batched part and once inside it. Each step writes a BATCH row in QMCONTROL
 * through partOfBatch, then saves a Mark property on its mail and counts it in the window's tally.
 * Afterwards the test counts the rows, the marked mails and the tally, which must all agree.
 */
#include "sync/batched_writes.h"

#include "sync/sync_window.h"
#include "sync/tests/sync_fixture.h"

#include "platform/outlook/folder.h"
#include "platform/outlook/item.h"
#include "platform/outlook/items.h"
#include "platform/outlook/user_properties.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace mailsync::testing {
namespace {

using Rows = std::vector<std::string>;

// Three mails in one batch, each with its row and its mark; the third fails, before its writes
// or part way through them.
TEST(BatchedWrites, AFailureKeepsTheItemsBeforeItUnlessItCameInTheMiddleOfWrites) {
    struct Case {
        const char* name;
        bool inWrites;
        Rows rows;
        int marked;
    };
    const std::vector<Case> cases = {
        {"before its writes", false, {"1", "2"}, 2},
        {"in its writes", true, {}, 0},
    };
    for (const Case& c : cases) {
        SyncFixture fixture;
        const auto inbox = fixture.folder(outlook::DefaultFolder::Inbox);
        for (const char* subject : {"One", "Two", "Three"})
            fixture.receive(inbox, {"Ann Lee", "ann@lee.example"}, subject);
        SyncWindow window("Quillmark");
        auto& database = fixture.database();
        const auto items = inbox->items();
        std::size_t position = 0;
        const auto step = [&] {
            ++position;
            // Thrown before partOfBatch, so no row 3 is written and only this mail's step fails;
            // this case expects rows 1 and 2 and both their marks kept.
            if (position == 3 && !c.inWrites) throw std::runtime_error("unreadable");
            BatchedWrites::partOfBatch([&] {
                database.Execute("insert into QMCONTROL values ('BATCH', '" + std::to_string(position) + "', 'T')");
                // Thrown inside the part after row 3 is inserted. This case expects no rows, no
                // marks and a zero tally, so the first two mails are taken back as well.
                if (position == 3) throw std::runtime_error("failed part way");
            });
            const auto item = items->item(position);
            item->userProperties()->add("Mark", outlook::UserPropertyType::Text, true)->setValue("done");
            item->save();
            ++window.tally.mailsRecorded;
            return true;
        };
        {
            // The braces end writes before the checks below read the database and the mails.
            BatchedWrites writes(window, fixture.sharedDatabase(), *inbox);
            EXPECT_THROW(writes.repeat(step), std::runtime_error) << c.name;
        }
        EXPECT_EQ(fixture.rows("select CODE from QMCONTROL where TYPE = 'BATCH' order by CODE"), c.rows) << c.name;
        int marked = 0;
        inbox->items()->forEach([&](const outlook::ItemPtr& item) {
            if (!SyncFixture::userProperty(*item, "Mark").empty()) ++marked;
        });
        EXPECT_EQ(marked, c.marked) << c.name;
        EXPECT_EQ(window.tally.mailsRecorded, c.marked) << c.name;
    }
}

}  // namespace
}  // namespace mailsync::testing
