/*
 * Turns a variant into a fixed-width column cell.
 */
#include "common/fit_width.h"

#include "platform/runtime/convert.h"
#include "platform/runtime/error.h"
#include "platform/runtime/text.h"

namespace common {

std::string fitToWidth(const runtime::Variant& value, std::int16_t width) {
    if (width < 0) runtime::raise(runtime::err::InvalidCall);
    const auto count = static_cast<std::size_t>(width);
    if (value.isNull()) return runtime::space(count);
    const std::string text = value.kind() == runtime::VariantKind::String ? value.asString() : runtime::toText(value);
    const std::string trimmed = runtime::trim(text);
    const std::size_t length = runtime::length(trimmed);
    // Only the trimmed length decides: at width 6, " ab " gives "ab" plus four blanks, while
    // "abcdefg" at width 3 gives "abc", cut from the untrimmed text.
    if (length < count) return trimmed + runtime::space(count - length);
    return runtime::left(text, count);
}

}  // namespace common
