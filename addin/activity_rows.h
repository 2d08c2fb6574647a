#pragma once
// The rows an activity stands for, as the add-in writes them: the appointment's start turned into
// the date and time it is kept under, and the date and summary a calendar view changes.

#include "platform/dao/dao.h"
#include "platform/outlook/forward.h"
#include "platform/runtime/variant.h"

#include <string>
#include <string_view>

namespace addin {

inline constexpr std::string_view ActivityCodeProperty = "Activity Code";

// The start's day, kept whatever order the user's short date puts day and month in.
runtime::DateValue activityDate(runtime::DateValue start);
// The start's text form after its first space; the whole text when the start has no time.
std::string activityTime(runtime::DateValue start);

// Date and time of the QMACTIVITY row of the item's "Activity Code", and date and summary of the
// item's own history row; an item without an activity row changes nothing.
void writeCalendarMove(dao::Database& database, const outlook::Item& item);

// A history row of the entry's own activity: the first of the entry's rows that is neither a
// linked contact's nor a document's. The set is positioned on it; Eof when there is none.
dao::RecordsetPtr ownHistoryRow(dao::Database& database, const std::string& entryId);

}  // namespace addin
