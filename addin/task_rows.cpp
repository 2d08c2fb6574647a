/*
 * Builds the two lookups that tie a task to its data: its TASK history rows by entry ID, and the
 * item filter by task code.
 */
#include "addin/task_rows.h"

#include "db/sql_text.h"
#include "platform/runtime/text.h"

namespace addin {

std::string taskRowsQuery(const std::string& entryId) {
    return "select * from QMAUDIT where EntryID = " + db::sqlText(entryId) + " and Type = 'TASK'";
}

std::string taskCodeFilter(const std::string& code) {
    return "[Task Code] = \"" + runtime::replaceAll(code, "\"", "\"\"") + "\"";
}

}  // namespace addin
