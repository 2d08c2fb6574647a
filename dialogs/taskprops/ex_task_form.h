#pragma once
// ExTaskForm: "Task Properties". A start date from today on, a start time, and a duration in
// minutes or hours; OK checks the duration and hands the values back in minutes. The close box is
// refused until the task has a duration.

#include "dialogs/taskprops/ex_task.h"

#include "platform/runtime/event.h"
#include "platform/ui/form.h"

#include <string>
#include <vector>

namespace ui {
class ComboBox;
class CommandButton;
class DTPicker;
class Frame;
class TextBox;
}  // namespace ui

namespace taskprops {

class ExTaskForm : public ui::Form {
public:
    ExTaskForm(TaskTimes& times, std::string messageTitle);
    ~ExTaskForm() override;

    // Reads the user's date and time patterns and sets today and now.
    void prepareLoad();
    // Shows the values handed in.
    void prepareShow();

private:
    void confirm();
    void enableEntry(bool enabled);
    bool mayClose() const;

    TaskTimes& times_;
    std::string messageTitle_;
    bool confirmed_ = false;
    ui::Frame& frame_;
    ui::DTPicker& date_;
    ui::DTPicker& time_;
    ui::TextBox& duration_;
    ui::ComboBox& unit_;
    ui::TextBox& timeText_;
    ui::CommandButton& okay_;
    std::vector<runtime::Connection> connections_;
};

}  // namespace taskprops
