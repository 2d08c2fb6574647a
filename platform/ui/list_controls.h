#pragma once
// Combo boxes and list boxes: entries with a number each (ItemData), one selected entry
// (ListIndex, -1 for none; setting it raises Click). A drop-down list's text is its selected
// entry, and setting its text selects the entry that reads the same in any case.

#include "platform/runtime/event.h"
#include "platform/ui/control.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ui {

inline constexpr int vbComboDropdown = 0;
inline constexpr int vbComboSimple = 1;
inline constexpr int vbComboDropdownList = 2;

class ListControl : public Control {
public:
    void addItem(std::string_view entry, std::optional<int> index = std::nullopt);  // index past the end raises 5
    void removeItem(int index);                 // a missing entry raises 5
    void clear();
    int listCount() const { return static_cast<int>(items_.size()); }
    std::string list(int index) const;          // empty text for a missing entry
    void setList(int index, std::string_view entry);   // a missing entry raises 381
    long itemData(int index) const;             // a missing entry raises 381
    void setItemData(int index, long data);
    int newIndex() const { return newIndex_; }  // where the last addItem put its entry
    int listIndex() const { return listIndex_; }
    void setListIndex(int index);               // -1 to ListCount - 1, else 380; Click
    virtual std::string text() const = 0;

    // As the user: picks the entry a person reads as `entry` (any case; an entry padded with
    // blanks and followed by a hidden code reads as its start). None or several is a failure.
    void choose(std::string_view entry);

    bool takesFocus() const override { return true; }

protected:
    const runtime::MemberTable& memberTable() const override;

    explicit ListControl(std::string typeName);
    int findExact(std::string_view entry) const;   // any case; -1 when absent
    virtual void selected() {}                      // after ListIndex changed, before Click

private:
    struct Item {
        std::string text;
        long data = 0;
    };
    void requireEntry(int index) const;

    std::vector<Item> items_;
    int listIndex_ = -1;
    int newIndex_ = -1;
};

class ComboBox : public ListControl {
public:
    ComboBox();

    int style() const { return style_; }
    void setStyle(int style);   // vbComboDropdown, vbComboSimple, vbComboDropdownList
    std::string text() const override;
    // A drop-down list selects the entry (383 when there is none); the others edit the text
    // (Change) and select the entry that reads the same, if any.
    void setText(std::string_view text);

    // As the user: types into the edit part (not of a drop-down list), key by key.
    void type(std::string_view text);

    runtime::Event<> onChange;

protected:
    const runtime::MemberTable& memberTable() const override;

    void selected() override;
    void acceptKey(int keyAscii) override;

private:
    int style_ = vbComboDropdown;
    std::string editText_;
};

class ListBox : public ListControl {
public:
    ListBox();
    std::string text() const override;   // the selected entry
};

}  // namespace ui
