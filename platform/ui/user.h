#pragma once
// Whoever sits at the desktop: answers message boxes, acts inside modal windows, picks files in
// file dialogs and watches progress. Tests put a scripted user there, the command line a
// terminal user.

#include "platform/ui/message_box.h"

#include <optional>
#include <string>

namespace ui {

class Form;

struct FileRequest {
    enum class Kind { Open, Save };
    Kind kind = Kind::Open;
    std::string title;        // the dialog's title, or "Open" / "Save As"
    std::string filter;       // "All files (*.*)|*.*"
    int filterIndex = 1;
    std::string initDir;
    std::string fileName;     // the name the dialog starts with
    std::string defaultExt;
};

struct Progress {
    std::string title;        // the window showing it
    int percent = 0;
};

class User {
public:
    virtual ~User() = default;

    // Returns one of the box's answers.
    virtual int answer(const MessageBox& box) = 0;
    // Acts in a modal window that has been shown and activated; by the end the window must be
    // hidden or unloaded.
    virtual void actIn(Form& window) = 0;
    // The full path of the chosen file, or nothing when the dialog is cancelled.
    virtual std::optional<std::string> chooseFile(const FileRequest& request) = 0;
    virtual void seeProgress(const Progress& progress) = 0;
};

}  // namespace ui
