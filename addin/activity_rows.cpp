/*
 * Turns an appointment's start into the day and time text the activity rows keep, and finds an
 * entry's own history row among its audit rows. It also applies a calendar move to the item's
 * QMActivity row, found by its "Activity Code", and to that history row. Each of the two updates
 * is guarded on its own, so a failure in one still lets the other run.
 */
#include "addin/activity_rows.h"

#include "addin/item_records.h"

#include "db/sql_text.h"
#include "platform/outlook/item.h"
#include "platform/runtime/convert.h"
#include "platform/runtime/datetime.h"
#include "platform/runtime/format.h"
#include "platform/runtime/skip.h"
#include "platform/runtime/text.h"

namespace addin {

runtime::DateValue activityDate(runtime::DateValue start) { return runtime::datePart(start); }

std::string activityTime(runtime::DateValue start) {
    const std::string text = runtime::generalDate(start);
    const auto space = text.find(' ');
    // The text before the first space is dropped, and a start rendered without a space is returned
    // whole.
    return space == std::string::npos ? text : text.substr(space + 1);
}

dao::RecordsetPtr ownHistoryRow(dao::Database& database, const std::string& entryId) {
    // Compared without the space the statement once carried before its closing quote.
    auto rows = database.CreateDynaset("Select * from QMAudit where EntryId = " + db::sqlText(entryId));
    // Stops on the first row typed ACTIVITY whose CallOrType is not LINK, in any case, leaving the
    // set positioned there, or at Eof when none matches.
    for (; !rows->Eof(); rows->MoveNext()) {
        const std::string type = runtime::ucase(runtime::textOrEmpty((*rows)["Type"].Value()));
        const std::string call = runtime::ucase(runtime::textOrEmpty((*rows)["CallOrType"].Value()));
        if (type == "ACTIVITY" && call != "LINK") break;
    }
    return rows;
}

void writeCalendarMove(dao::Database& database, const outlook::Item& item) {
    const std::string code = userText(item, ActivityCodeProperty);
    if (code.empty()) return;
    const runtime::DateValue start = item.get("Start").asDate();
    runtime::skipErrors([&] {
        auto row = database.CreateDynaset("Select * from QMActivity where AuditNumber = " + db::sqlText(code));
        if (row->Eof()) return;
        row->Edit();
        (*row)["Date"] = activityDate(start);
        (*row)["Time"] = runtime::format(start, "HH:MM");
        row->Update();
        row->Close();
    });
    runtime::skipErrors([&] {
        auto row = ownHistoryRow(database, item.entryId());
        if (row->Eof()) return;
        row->Edit();
        (*row)["Date"] = activityDate(start);
        (*row)["Summary"] = item.text("Subject");
        row->Update();
        row->Close();
    });
}

}  // namespace addin
