/*
 * Shows a message variant in a box: messageText turns the value into text, and reportMessage or
 * reportInPlainBox picks the box style.
 */
#include "common/report_message.h"

#include "platform/runtime/convert.h"
#include "platform/runtime/error.h"
#include "platform/ui/desktop.h"
#include "platform/ui/message_box.h"

namespace common {

namespace {

std::string messageText(const runtime::Variant& message) {
    if (message.isNull() || message.isEmpty()) return {};
    if (message.kind() == runtime::VariantKind::String) return message.asString();
    try {
        return runtime::toText(message);
    } catch (const runtime::RuntimeError&) {
        return {};
    }
}

}  // namespace

void reportMessage(const runtime::Variant& message, std::string_view productTitle) {
    ui::msgBox(messageText(message), ui::vbOKOnly | ui::vbInformation, std::string(productTitle));
    ui::desktop().setMousePointer(ui::vbDefault);
}

// Unlike reportMessage, this leaves the mouse pointer as it is.
void reportInPlainBox(const runtime::Variant& message) { ui::msgBox(messageText(message), ui::vbOKOnly); }

}  // namespace common
