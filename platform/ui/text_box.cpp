/*
 * Holds the text as UTF-32, so every position and length counts characters; UTF-8 is used only at
 * the string getters and setters. setText and replaceSelection are where text_ changes, and both
 * raise Change only when the content differs. acceptKey applies a key that has been let through,
 * handling backspace, Enter, control codes and MaxLength before it reaches replaceSelection.
 * memberTable exposes the properties by name, on top of Control's.
 */
#include "platform/ui/text_box.h"

#include "platform/runtime/members.h"
#include "platform/ui/detail/names.h"
#include "platform/ui/detail/utf8.h"
#include "platform/ui/errors.h"

#include <algorithm>

namespace ui {

using runtime::Variant;

TextBox::TextBox() : Control("TextBox") {}

std::string TextBox::text() const { return detail::encodeUtf8(text_); }

void TextBox::setText(std::string_view text) {
    std::u32string decoded = detail::decodeUtf8(text);
    // The selection is reset even when the text does not change.
    selStart_ = 0;
    selLength_ = 0;
    if (decoded == text_) return;
    text_ = std::move(decoded);
    onChange.raise();
}

void TextBox::setMaxLength(int length) {
    // A negative length raises InvalidPropertyValue; 0 is kept and means no limit, because
    // acceptKey checks only maxLength_ > 0.
    if (length < 0) err::raise(err::InvalidPropertyValue);
    maxLength_ = length;
}

void TextBox::setSelStart(int start) {
    if (start < 0) err::raise(err::InvalidPropertyValue);
    // Clamped to the end: with a 3-character text, setSelStart(10) gives 3. The length always
    // empties.
    selStart_ = std::min(start, static_cast<int>(text_.size()));
    selLength_ = 0;
}

void TextBox::setSelLength(int length) {
    if (length < 0) err::raise(err::InvalidPropertyValue);
    // Cut to the characters left after the start: an 11-character text, start 1 and length 20 give
    // 10.
    selLength_ = std::min(length, static_cast<int>(text_.size()) - selStart_);
}

std::string TextBox::selText() const {
    return detail::encodeUtf8(std::u32string_view(text_).substr(static_cast<std::size_t>(selStart_),
                                                                static_cast<std::size_t>(selLength_)));
}

void TextBox::setSelText(std::string_view text) { replaceSelection(detail::decodeUtf8(text)); }

void TextBox::replaceSelection(std::u32string_view with) {
    std::u32string changed = text_;
    // The caret moves past the inserted text and the selection empties, even when the content ends
    // up equal and Change is not raised.
    changed.replace(static_cast<std::size_t>(selStart_), static_cast<std::size_t>(selLength_), with);
    selStart_ += static_cast<int>(with.size());
    selLength_ = 0;
    if (changed == text_) return;
    text_ = std::move(changed);
    onChange.raise();
}

void TextBox::type(std::string_view text) {
    // For a disabled box this throws UserFailure, as the tests expect, before any key is pressed.
    requireUsable("type in");
    focusForUser();
    // A newline becomes the Enter key code; any other character goes through as its code point, so
    // a non-ASCII key arrives above 127.
    for (char32_t c : detail::decodeUtf8(text)) pressKey(c == U'\n' ? vbKeyReturn : static_cast<int>(c));
}

void TextBox::selectAll() {
    requireUsable("select the text of");
    focusForUser();
    selStart_ = 0;
    selLength_ = static_cast<int>(text_.size());
}

void TextBox::acceptKey(int keyAscii) {
    if (locked_) return;
    // With an empty selection, backspace first selects the character before the caret. At position
    // 0 it deletes nothing and raises no Change.
    if (keyAscii == vbKeyBack) {
        if (selLength_ == 0 && selStart_ > 0) {
            --selStart_;
            selLength_ = 1;
        }
        replaceSelection(U"");
        return;
    }
    if (keyAscii == vbKeyReturn) {
        // Enter inserts CR LF only in a multiline box; otherwise the key is dropped.
        if (multiLine_) replaceSelection(U"\r\n");
        return;
    }
    // Other control codes below 32 are dropped.
    if (keyAscii < 32) return;
    // The length the text would have once the selection is replaced by one character. With max 3
    // and text "123", nothing selected gives 4 and the key is refused; one character selected
    // gives 3 and it is allowed.
    auto length = static_cast<int>(text_.size()) - selLength_ + 1;
    if (maxLength_ > 0 && length > maxLength_) return;
    replaceSelection(std::u32string(1, static_cast<char32_t>(keyAscii)));
}

const runtime::MemberTable& TextBox::memberTable() const {
    // Built once, on the first call, and chained to Control's table.
    static const runtime::MemberTable table = runtime::Members<TextBox>(Control::memberTable())
                                                  .property("Text", &TextBox::text, &TextBox::setText)
                                                  .property("MaxLength", &TextBox::maxLength, &TextBox::setMaxLength)
                                                  .property("Locked", &TextBox::locked, &TextBox::setLocked)
                                                  .property("SelStart", &TextBox::selStart, &TextBox::setSelStart)
                                                  .property("SelLength", &TextBox::selLength, &TextBox::setSelLength)
                                                  .property("SelText", &TextBox::selText, &TextBox::setSelText)
                                                  .property("Alignment", &TextBox::alignment, &TextBox::setAlignment);
    return table;
}

}  // namespace ui
