#pragma once
// The top-level windows of the session as the operating system knew them: a handle, a caption,
// topmost placement, and which one is active. Forms and mail-client windows register here, so
// that "the caption of the active window" and "keep this window on top" mean what they meant.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace win {

using WindowHandle = std::int64_t;  // 0 is no window
inline constexpr WindowHandle NoWindow = 0;

class WindowTable {
public:
    WindowHandle create(std::string caption);
    // The window goes; the one activated before it becomes active again.
    void destroy(WindowHandle window);
    bool exists(WindowHandle window) const;

    // Like the platform's calls, these fail quietly (false, empty) on a window that is gone.
    bool setText(WindowHandle window, std::string_view caption);
    std::string text(WindowHandle window) const;
    bool setTopmost(WindowHandle window, bool topmost);
    bool isTopmost(WindowHandle window) const;

    WindowHandle active() const;
    bool activate(WindowHandle window);
    // A hidden window is no longer active; the one activated before it is.
    void deactivate(WindowHandle window);

private:
    struct Window {
        WindowHandle handle;
        std::string caption;
        bool topmost = false;
    };
    Window* find(WindowHandle window);
    const Window* find(WindowHandle window) const;

    WindowHandle next_ = 1;
    std::vector<Window> windows_;
    std::vector<WindowHandle> activation_;  // most recently activated last
};

// The windows of this process.
WindowTable& windows();

// The caption of the active window, set; failures ignored.
void setActiveWindowCaption(std::string_view caption);

}  // namespace win
