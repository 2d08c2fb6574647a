#pragma once
// The people who fill the add-in's task and note windows for `qm task`, `qm note` and the demo:
// "Task Properties" given a start, a time and a duration, "Note Attachment" given an account or a
// contact found as its name picker finds one. Questions, and any other window, go to the person.

#include "apps/qm/search_window_users.h"

#include "platform/runtime/variant.h"

#include <optional>
#include <string>

namespace qm {

struct TaskTimes {
    std::optional<runtime::DateValue> day;
    std::optional<runtime::DateValue> time;   // the time of day
    int minutes = 0;
};

class AtTheTaskWindow : public NamedRowPicker {
public:
    AtTheTaskWindow(ui::User& person, TaskTimes times) : NamedRowPicker(person, ""), times_(times) {}
    void actIn(ui::Form& window) override;

private:
    TaskTimes times_;
};

struct NoteOwner {
    bool contact = false;
    std::string name;
};

// A name neither taken nor picked leaves the note unattached ("Do not attach"); attached() tells.
class AtTheNotesWindow : public NamedRowPicker {
public:
    AtTheNotesWindow(ui::User& person, NoteOwner owner) : NamedRowPicker(person, owner.name), owner_(std::move(owner)) {}
    void actIn(ui::Form& window) override;
    bool attached() const { return attached_; }
    // The name the picker took, as stored.
    const std::string& takenName() const { return taken_; }

private:
    NoteOwner owner_;
    bool attached_ = false;
    std::string taken_;
};

}  // namespace qm
