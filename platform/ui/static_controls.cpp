#include "platform/ui/static_controls.h"
#include "platform/runtime/text.h"
#include "platform/runtime/convert.h"

#include "platform/ui/detail/names.h"

namespace ui {

using runtime::Variant;

Label::Label() : Control("Label") { setBackColor(vbButtonFace); }

Variant Label::getProperty(std::string_view name) {
    if (runtime::equalsNoCase(name, "Caption")) return caption_;
    if (runtime::equalsNoCase(name, "Alignment")) return alignment_;
    if (runtime::equalsNoCase(name, "AutoSize")) return autoSize_;
    if (runtime::equalsNoCase(name, "BorderStyle")) return borderStyle_;
    return Control::getProperty(name);
}

void Label::setProperty(std::string_view name, const Variant& value) {
    if (runtime::equalsNoCase(name, "Caption")) return setCaption(runtime::toText(value));
    if (runtime::equalsNoCase(name, "Alignment")) return setAlignment(static_cast<int>(runtime::toLong(value)));
    if (runtime::equalsNoCase(name, "AutoSize")) return setAutoSize(runtime::toBoolean(value));
    if (runtime::equalsNoCase(name, "BorderStyle")) return setBorderStyle(static_cast<int>(runtime::toLong(value)));
    Control::setProperty(name, value);
}

Frame::Frame() : Control("Frame") { setBackColor(vbButtonFace); }

Variant Frame::getProperty(std::string_view name) {
    if (runtime::equalsNoCase(name, "Caption")) return caption_;
    return Control::getProperty(name);
}

void Frame::setProperty(std::string_view name, const Variant& value) {
    if (runtime::equalsNoCase(name, "Caption")) return setCaption(runtime::toText(value));
    Control::setProperty(name, value);
}

PictureBox::PictureBox() : Control("PictureBox") { setBackColor(vbButtonFace); }

Variant PictureBox::getProperty(std::string_view name) {
    if (runtime::equalsNoCase(name, "Picture")) return picture_;
    return Control::getProperty(name);
}

void PictureBox::setProperty(std::string_view name, const Variant& value) {
    if (runtime::equalsNoCase(name, "Picture")) return setPicture(runtime::toText(value));
    Control::setProperty(name, value);
}

Image::Image() : Control("Image") {}

Variant Image::getProperty(std::string_view name) {
    if (runtime::equalsNoCase(name, "Picture")) return picture_;
    if (runtime::equalsNoCase(name, "Stretch")) return stretch_;
    return Control::getProperty(name);
}

void Image::setProperty(std::string_view name, const Variant& value) {
    if (runtime::equalsNoCase(name, "Picture")) return setPicture(runtime::toText(value));
    if (runtime::equalsNoCase(name, "Stretch")) return setStretch(runtime::toBoolean(value));
    Control::setProperty(name, value);
}

Line::Line() : Control("Line") {}

void Line::setEnds(double x1, double y1, double x2, double y2) {
    x1_ = x1;
    y1_ = y1;
    x2_ = x2;
    y2_ = y2;
}

Variant Line::getProperty(std::string_view name) {
    if (runtime::equalsNoCase(name, "X1")) return x1_;
    if (runtime::equalsNoCase(name, "Y1")) return y1_;
    if (runtime::equalsNoCase(name, "X2")) return x2_;
    if (runtime::equalsNoCase(name, "Y2")) return y2_;
    if (runtime::equalsNoCase(name, "BorderColor")) return static_cast<std::int64_t>(borderColor_);
    return Control::getProperty(name);
}

void Line::setProperty(std::string_view name, const Variant& value) {
    if (runtime::equalsNoCase(name, "X1")) return setEnds(runtime::toDouble(value), y1_, x2_, y2_);
    if (runtime::equalsNoCase(name, "Y1")) return setEnds(x1_, runtime::toDouble(value), x2_, y2_);
    if (runtime::equalsNoCase(name, "X2")) return setEnds(x1_, y1_, runtime::toDouble(value), y2_);
    if (runtime::equalsNoCase(name, "Y2")) return setEnds(x1_, y1_, x2_, runtime::toDouble(value));
    if (runtime::equalsNoCase(name, "BorderColor")) return setBorderColor(static_cast<Color>(runtime::toLong(value)));
    Control::setProperty(name, value);
}

}  // namespace ui
