/*
 * Implements WindowTable with two vectors. windows_ holds each live window's record in creation
 * order, and activation_ holds handles in the order they were last activated, so the active window
 * is its last element. Destroying or deactivating a window drops it from activation_, which makes
 * the one activated before it active. windows() returns the single table of the process, created
 * on first use.
 */
#include "platform/win/window_table.h"

#include <algorithm>

namespace win {

WindowHandle WindowTable::create(std::string caption) {
    // Handles start at 1 and only grow, so a destroyed window's handle never names a later window
    // and NoWindow never names any.
    WindowHandle handle = next_++;
    windows_.push_back({handle, std::move(caption)});
    return handle;
}

void WindowTable::destroy(WindowHandle window) {
    // The handle leaves both lists; a handle that is in neither changes nothing.
    std::erase_if(windows_, [&](const Window& w) { return w.handle == window; });
    std::erase(activation_, window);
}

bool WindowTable::exists(WindowHandle window) const { return find(window) != nullptr; }

WindowTable::Window* WindowTable::find(WindowHandle window) {
    auto it = std::find_if(windows_.begin(), windows_.end(), [&](const Window& w) { return w.handle == window; });
    return it == windows_.end() ? nullptr : &*it;
}

const WindowTable::Window* WindowTable::find(WindowHandle window) const {
    // The const lookup goes through the non-const one, which only searches and changes nothing.
    return const_cast<WindowTable*>(this)->find(window);
}

bool WindowTable::setText(WindowHandle window, std::string_view caption) {
    Window* w = find(window);
    if (!w) return false;
    w->caption = caption;
    return true;
}

std::string WindowTable::text(WindowHandle window) const {
    const Window* w = find(window);
    return w ? w->caption : std::string();
}

bool WindowTable::setTopmost(WindowHandle window, bool topmost) {
    Window* w = find(window);
    if (!w) return false;
    w->topmost = topmost;
    return true;
}

bool WindowTable::isTopmost(WindowHandle window) const {
    const Window* w = find(window);
    return w && w->topmost;
}

// With nothing activated, or every activated window gone, there is no active window.
WindowHandle WindowTable::active() const { return activation_.empty() ? NoWindow : activation_.back(); }

bool WindowTable::activate(WindowHandle window) {
    if (!exists(window)) return false;
    // Removing the handle before appending it keeps each handle in the activation order at most
    // once, so activating a window again moves it to the end.
    std::erase(activation_, window);
    activation_.push_back(window);
    return true;
}

// No existence check is needed: removing a handle that is absent changes nothing.
void WindowTable::deactivate(WindowHandle window) { std::erase(activation_, window); }

WindowTable& windows() {
    static WindowTable table;
    return table;
}

// With no active window, active() gives NoWindow, setText returns false, and that result is
// ignored.
void setActiveWindowCaption(std::string_view caption) { windows().setText(windows().active(), caption); }

}  // namespace win
