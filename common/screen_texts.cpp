/*
 * Localises windows from a fixed table of 37 texts numbered from 1. localiseWindow sets the
 * caption and a font from the table on the form and copies that font's name and size to every
 * control. It then has localiseControl look up each control's texts by the numbers they hold, and
 * each lookup passes over its own failure.
 */
#include "common/screen_texts.h"

#include "platform/runtime/convert.h"
#include "platform/runtime/error.h"
#include "platform/runtime/skip.h"
#include "platform/ui/common_controls.h"
#include "platform/ui/form.h"

#include <array>
#include <string_view>

namespace common {

namespace {

// Position i holds string number i + 1, so FontNameText and FontSizeText name entries 34 and 35.
constexpr std::array<std::string_view, 37> Texts = {
    "&Search ",
    "Search by",
    "Sort by search entity",
    "Associate file to",
    "&Associate file",
    "File details",
    "Created On",
    "Size",
    "Associate it to",
    "Type",
    "Search for",
    "Advanced &search",
    "&OK",
    "&Cancel",
    "Copy file to Quillmark location",
    "Move file to Quillmark location",
    "Appointment",
    "Subject",
    "Account",
    "Opportunity",
    "Status",
    "Appointment type",
    "Contact",
    "Expense",
    "Currency type",
    "Probability",
    "Value",
    "Create opportunity",
    "Note attachment",
    "Attach note to",
    "Do not attach",
    "&New",
    "&Edit",
    "Tahoma",
    "8",
    "Activities for",
    "Description",
};

// The string a property's number names; a number that is none, or one the table lacks, fails as
// a missing resource did.
std::string textNumbered(const runtime::Variant& number) {
    const auto text = screenText(static_cast<int>(runtime::toLong(number)));
    // screenText gives none outside 1 to 37, and that becomes the InvalidCall error raised here.
    if (!text) runtime::raise(runtime::err::InvalidCall, "Resource with identifier not found");
    return *text;
}

std::string textNumbered(const std::string& number) { return textNumbered(runtime::Variant(number)); }

// Only a number greater than 0 names a string.
bool namesAText(const std::string& number) {
    bool names = false;
    // A text that does not convert leaves names false, so zero, negative numbers and non-numbers
    // all leave the control as it is.
    runtime::skipErrors([&] { names = runtime::toLong(runtime::Variant(number)) > 0; });
    return names;
}

void localiseControl(ui::Control& control) {
    const std::string type = control.typeName();
    if (type == "Label") {
        // A label's number is in its tag, and its text replaces the caption.
        runtime::skipErrors([&] { control.setProperty("Caption", textNumbered(control.tag())); });
    } else if (type == "Menu") {
        runtime::skipErrors([&] { control.setProperty("Caption", textNumbered(control.getProperty("Caption"))); });
    } else if (type == "TabStrip") {
        auto& strip = static_cast<ui::TabStrip&>(control);
        for (int i = 1; i <= strip.tabCount(); ++i) {
            ui::Tab& tab = strip.tab(i);
            // Tabs are counted from 1. Each tab's caption comes from its tag and its tool tip from
            // the number held in the tool tip, and either can fail without stopping the other.
            runtime::skipErrors([&] { tab.caption = textNumbered(tab.tag); });
            runtime::skipErrors([&] { tab.toolTipText = textNumbered(tab.toolTipText); });
        }
    } else if (type == "Toolbar") {
        auto& toolbar = static_cast<ui::Toolbar&>(control);
        for (int i = 1; i <= toolbar.buttonCount(); ++i) {
            ui::ToolbarButton& button = toolbar.button(i);
            runtime::skipErrors([&] { button.toolTipText = textNumbered(button.toolTipText); });
        }
    } else if (type == "ListView") {
        auto& list = static_cast<ui::ListView&>(control);
        for (int i = 1; i <= list.columnHeaderCount(); ++i) {
            ui::ColumnHeader& header = list.columnHeader(i);
            runtime::skipErrors([&] { header.text = textNumbered(header.tag); });
        }
    } else {
        // Other controls change only when the tag or tool tip holds a positive number, so plain
        // texts are never looked up.
        if (namesAText(control.tag()))
            runtime::skipErrors([&] { control.setProperty("Caption", textNumbered(control.tag())); });
        if (namesAText(control.toolTipText()))
            runtime::skipErrors([&] { control.setToolTipText(textNumbered(control.toolTipText())); });
    }
}

}  // namespace

std::optional<std::string> screenText(int number) {
    if (number < 1 || number > static_cast<int>(Texts.size())) return std::nullopt;
    return std::string(Texts[static_cast<std::size_t>(number - 1)]);
}

void localiseWindow(ui::Form& form) {
    runtime::skipErrors([&] { form.setCaption(textNumbered(form.tag())); });

    ui::Font font = form.font();
    // If a lookup fails, the form's own font name or size stays in the copy.
    runtime::skipErrors([&] { font.name = textNumbered(runtime::Variant(FontNameText)); });
    runtime::skipErrors([&] { font.size = runtime::toDouble(runtime::Variant(textNumbered(runtime::Variant(FontSizeText)))); });
    // The font is set even when both lookups failed, then spread to the controls, so all of them
    // share the form's name and size.
    form.setFont(font);
    for (ui::Control* control : form.controls()) {
        runtime::skipErrors([&] {
            // Only the name and size are copied, so the control keeps its other font settings; a
            // control without a font is passed over.
            ui::Font own = control->font();
            own.name = font.name;
            own.size = font.size;
            control->setFont(own);
        });
        localiseControl(*control);
    }
}

}  // namespace common
