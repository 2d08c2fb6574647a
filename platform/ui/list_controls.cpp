/*
 * Keeps the entries of list and combo boxes in a vector, together with the selected index and the
 * index of the last added entry, and exposes them to scripts through member tables. Adding and
 * removing entries shift the selected index so it stays on the same entry. Selection changes made
 * through setListIndex, removeItem and clear call the virtual selected() hook, which lets a combo
 * box copy the entry into its edit text. choose() acts as the user: it matches an entry by its
 * full text or by its readable start, then selects it and raises Click. ComboBox adds a style that
 * decides whether its text is free edit text or the selected entry.
 */
#include "platform/ui/list_controls.h"

#include "platform/runtime/members.h"
#include "platform/runtime/text.h"
#include "platform/ui/detail/names.h"
#include "platform/ui/detail/utf8.h"
#include "platform/ui/errors.h"
#include "platform/ui/user_failure.h"

namespace ui {

using runtime::Variant;

namespace {

// What a person reads at the start of an entry: the text before a run of two or more blanks.
std::string readable(const std::string& entry) {
    // Only a double blank ends the readable part, so "New York  17" reads "New York" while single
    // blanks inside a name stay; an entry without one is trimmed whole.
    auto gap = entry.find("  ");
    return runtime::trim(gap == std::string::npos ? entry : entry.substr(0, gap));
}

}  // namespace

ListControl::ListControl(std::string typeName) : Control(std::move(typeName)) {}

void ListControl::requireEntry(int index) const {
    // Raises InvalidArrayIndex, whereas addItem and removeItem raise InvalidCall for an index out
    // of range.
    if (index < 0 || index >= listCount()) err::raise(err::InvalidArrayIndex);
}

void ListControl::addItem(std::string_view entry, std::optional<int> index) {
    // With no index the entry is appended; an index equal to listCount also appends, so with 3
    // entries 3 is accepted and 4 raises.
    int at = index.value_or(listCount());
    if (at < 0 || at > listCount()) runtime::raise(runtime::err::InvalidCall);
    items_.insert(items_.begin() + at, Item{std::string(entry), 0});
    // An insert at or before the selected entry moves it one down, so the selection keeps its
    // entry: selected 2, insert at 1, selected 3. A selection of -1 stays -1, because `at` is
    // never negative. No selected() or Click runs.
    if (listIndex_ >= at) ++listIndex_;
    newIndex_ = at;
}

void ListControl::removeItem(int index) {
    if (index < 0 || index >= listCount()) runtime::raise(runtime::err::InvalidCall);
    items_.erase(items_.begin() + index);
    // Removing the selected entry leaves nothing selected and runs selected() but raises no Click;
    // removing an entry above it moves the index up by one.
    if (listIndex_ == index) {
        listIndex_ = -1;
        selected();
    } else if (listIndex_ > index) {
        --listIndex_;
    }
    // After a removal NewIndex no longer names the added entry's position, so it is reset.
    newIndex_ = -1;
}

void ListControl::clear() {
    items_.clear();
    listIndex_ = -1;
    newIndex_ = -1;
    selected();
}

std::string ListControl::list(int index) const {
    // An index out of range, including -1 for no selection, gives empty text instead of raising;
    // text() depends on this when nothing is selected.
    return index >= 0 && index < listCount() ? items_[static_cast<std::size_t>(index)].text : std::string();
}

void ListControl::setList(int index, std::string_view entry) {
    requireEntry(index);
    items_[static_cast<std::size_t>(index)].text = entry;
}

long ListControl::itemData(int index) const {
    requireEntry(index);
    return items_[static_cast<std::size_t>(index)].data;
}

void ListControl::setItemData(int index, long data) {
    requireEntry(index);
    items_[static_cast<std::size_t>(index)].data = data;
}

void ListControl::setListIndex(int index) {
    // -1 is accepted here and clears the selection.
    if (index < -1 || index >= listCount()) err::raise(err::InvalidPropertyValue);
    // Clearing an already empty selection does nothing. Any other value, even the current index,
    // runs selected() and then Click.
    if (index == -1 && listIndex_ == -1) return;
    listIndex_ = index;
    selected();
    onClick.raise();
}

int ListControl::findExact(std::string_view entry) const {
    for (int i = 0; i < listCount(); ++i) {
        // Compares lower-cased copies, so case is ignored; among duplicates the first entry wins.
        if (runtime::lcase(items_[static_cast<std::size_t>(i)].text) == runtime::lcase(entry)) return i;
    }
    return -1;
}

void ListControl::choose(std::string_view entry) {
    requireUsable("choose in");
    focusForUser();
    // An exact match is tried before the readable start, so the entry "Rome" is chosen even when
    // "Rome  12" also reads as Rome.
    int match = findExact(entry);
    if (match < 0) {
        std::vector<int> readsAs;
        for (int i = 0; i < listCount(); ++i) {
            if (runtime::lcase(readable(items_[static_cast<std::size_t>(i)].text)) == runtime::lcase(entry)) {
                readsAs.push_back(i);
            }
        }
        // Zero or several readable matches fail with a UserFailure that lists every entry's
        // readable start, so an ambiguous pick is never settled by position.
        if (readsAs.size() != 1) {
            std::string entries;
            for (const auto& item : items_) entries += (entries.empty() ? "" : ", ") + readable(item.text);
            throw UserFailure("'" + name() + "' has " + (readsAs.empty() ? "no" : "several") + " entries reading \"" +
                              std::string(entry) + "\" (entries: " + entries + ")");
        }
        match = readsAs.front();
    }
    // Goes through setListIndex, so the selected() hook and Click run as they do for any other
    // selection.
    setListIndex(match);
}

// Built once on first use on top of Control's table; ComboBox adds a Text entry with a setter on
// top of this one.
const runtime::MemberTable& ListControl::memberTable() const {
    static const runtime::MemberTable table =
        runtime::Members<ListControl>(Control::memberTable())
            .property("Text", &ListControl::text)
            .property("ListIndex", &ListControl::listIndex, &ListControl::setListIndex)
            .property("ListCount", &ListControl::listCount)
            .property("NewIndex", &ListControl::newIndex)
            .method("AddItem",
                    [](ListControl& list, runtime::Arguments& args) {
                        // The second argument, when given, is where the entry goes; otherwise
                        // addItem appends.
                        list.addItem(args.required<std::string>(0), args.passed<int>(1));
                    },
                    runtime::Arity{1, 2})
            .method("RemoveItem", &ListControl::removeItem, runtime::Arity{1, 1})
            .method("Clear", &ListControl::clear, runtime::Arity{0, 0})
            .method("List", &ListControl::list, runtime::Arity{1, 1})
            .method("ItemData", &ListControl::itemData, runtime::Arity{1, 1});
    return table;
}

ComboBox::ComboBox() : ListControl("ComboBox") {}

void ComboBox::setStyle(int style) {
    // Only the three styles 0 to 2 are accepted.
    if (style < vbComboDropdown || style > vbComboDropdownList) err::raise(err::InvalidPropertyValue);
    style_ = style;
}

std::string ComboBox::text() const {
    // A drop-down list has no edit text of its own. Its text is the selected entry, and it is
    // empty when nothing is selected.
    if (style_ == vbComboDropdownList) return list(listIndex());
    return editText_;
}

void ComboBox::setText(std::string_view text) {
    int match = findExact(text);
    if (style_ == vbComboDropdownList) {
        // A text that matches no entry cannot be set on a drop-down list.
        if (match < 0) err::raise(err::ReadOnlyProperty);
        setListIndex(match);
        return;
    }
    // Change fires only for a real difference, and before the matching entry is selected. That
    // selection then runs selected(), which copies the entry's own text, so setting "rome" with an
    // entry "Rome" ends as "Rome" with no second Change.
    bool changed = editText_ != text;
    editText_ = text;
    if (changed) onChange.raise();
    // Skips reselecting the current entry, so setting the same text again raises no Click.
    if (match >= 0 && match != listIndex()) setListIndex(match);
}

void ComboBox::selected() {
    // Copies the newly selected entry into the edit part. Emptying the list clears the edit text,
    // but removing the selected entry from a non-empty list keeps it.
    if (style_ != vbComboDropdownList && listIndex() >= 0) editText_ = list(listIndex());
    if (style_ != vbComboDropdownList && listCount() == 0) editText_.clear();
}

void ComboBox::type(std::string_view text) {
    requireUsable("type in");
    if (style_ == vbComboDropdownList) throw UserFailure("cannot type in the drop-down list '" + name() + "'");
    focusForUser();
    // Decodes the UTF-8 text and presses one key for each code point.
    for (char32_t c : detail::decodeUtf8(text)) pressKey(static_cast<int>(c));
}

void ComboBox::acceptKey(int keyAscii) {
    if (style_ == vbComboDropdownList) return;
    std::string changed = editText_;
    if (keyAscii == vbKeyBack) {
        while (!changed.empty() && (static_cast<unsigned char>(changed.back()) & 0xC0) == 0x80) changed.pop_back();
        if (!changed.empty()) changed.pop_back();
    } else if (keyAscii >= 32) {
        changed += detail::encodeUtf8(std::u32string(1, static_cast<char32_t>(keyAscii)));
    }
    // Backspace on empty text, or an ignored key, changes nothing and raises no Change.
    if (changed == editText_) return;
    editText_ = std::move(changed);
    onChange.raise();
}

const runtime::MemberTable& ComboBox::memberTable() const {
    static const runtime::MemberTable table = runtime::Members<ComboBox>(ListControl::memberTable())
                                                  .property("Text", &ComboBox::text, &ComboBox::setText)
                                                  .property("Style", &ComboBox::style, &ComboBox::setStyle);
    return table;
}

ListBox::ListBox() : ListControl("ListBox") {}

// Empty when nothing is selected, because list(-1) returns empty text.
std::string ListBox::text() const { return list(listIndex()); }

}  // namespace ui
