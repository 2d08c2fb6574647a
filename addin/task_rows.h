#pragma once
// What ties a task to its rows and its calendar entry: the user properties it carries, the
// history rows of its entry, the filter that finds the task or its entry by the task code, and the
// class of the dialog that asks for its start and duration.

#include <string>
#include <string_view>

namespace addin {

inline constexpr std::string_view TaskCodeProperty = "Task Code";
inline constexpr std::string_view TaskDurationProperty = "Task Duration";
inline constexpr std::string_view TaskStartTimeProperty = "Task StTime";
inline constexpr std::string_view ExTaskClassId = "QMExtraTaskProps.ExTask";

// "select * from QMAUDIT where EntryID = '...' and Type = 'TASK'".
std::string taskRowsQuery(const std::string& entryId);
// [Task Code] = "code", quotes in the code doubled.
std::string taskCodeFilter(const std::string& code);

}  // namespace addin
