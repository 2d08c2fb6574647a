#pragma once
// Tab strips, toolbars and list views: their tabs, buttons and column headers carry the captions,
// tags and tool tips that localising a window fills in. Items are numbered from 1; a number
// outside raises 9.

#include "platform/runtime/event.h"
#include "platform/ui/control.h"

#include <deque>
#include <string>
#include <string_view>

namespace ui {

struct Tab {
    std::string key;
    std::string caption;
    std::string tag;
    std::string toolTipText;
};

class TabStrip : public Control {
public:
    TabStrip();

    Tab& addTab(std::string caption, std::string key = {});
    Tab& tab(int index);
    int tabCount() const { return static_cast<int>(tabs_.size()); }
    int selectedIndex() const { return selected_; }   // 0 before any tab is chosen
    void select(int index);                           // Click

    // As the user: the tab whose caption reads `caption` (any case, "&" ignored).
    void chooseTab(std::string_view caption);

    bool takesFocus() const override { return true; }

private:
    std::deque<Tab> tabs_;
    int selected_ = 0;
};

struct ToolbarButton {
    std::string key;
    std::string caption;
    std::string tag;
    std::string toolTipText;
    bool enabled = true;
};

class Toolbar : public Control {
public:
    Toolbar();

    ToolbarButton& addButton(std::string key, std::string caption = {});
    ToolbarButton& button(int index);
    int buttonCount() const { return static_cast<int>(buttons_.size()); }

    // As the user: the enabled button with that key.
    void clickButton(std::string_view key);

    runtime::Event<ToolbarButton&> onButtonClick;

private:
    std::deque<ToolbarButton> buttons_;
};

struct ColumnHeader {
    std::string key;
    std::string text;
    std::string tag;
    double width = 1440;
};

class ListView : public Control {
public:
    ListView();

    ColumnHeader& addColumnHeader(std::string text, std::string key = {}, double width = 1440);
    ColumnHeader& columnHeader(int index);
    int columnHeaderCount() const { return static_cast<int>(headers_.size()); }

    bool takesFocus() const override { return true; }

private:
    std::deque<ColumnHeader> headers_;
};

}  // namespace ui
