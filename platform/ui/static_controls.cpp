#include "platform/ui/static_controls.h"

#include "platform/ui/detail/names.h"
#include "platform/ui/detail/variant_values.h"

namespace ui {

using detail::sameName;
using runtime::Variant;

Label::Label() : Control("Label") { setBackColor(vbButtonFace); }

Variant Label::getProperty(std::string_view name) {
    if (sameName(name, "Caption")) return caption_;
    if (sameName(name, "Alignment")) return alignment_;
    if (sameName(name, "AutoSize")) return autoSize_;
    if (sameName(name, "BorderStyle")) return borderStyle_;
    return Control::getProperty(name);
}

void Label::setProperty(std::string_view name, const Variant& value) {
    if (sameName(name, "Caption")) return setCaption(detail::textOf(value));
    if (sameName(name, "Alignment")) return setAlignment(static_cast<int>(detail::longOf(value)));
    if (sameName(name, "AutoSize")) return setAutoSize(detail::boolOf(value));
    if (sameName(name, "BorderStyle")) return setBorderStyle(static_cast<int>(detail::longOf(value)));
    Control::setProperty(name, value);
}

Frame::Frame() : Control("Frame") { setBackColor(vbButtonFace); }

Variant Frame::getProperty(std::string_view name) {
    if (sameName(name, "Caption")) return caption_;
    return Control::getProperty(name);
}

void Frame::setProperty(std::string_view name, const Variant& value) {
    if (sameName(name, "Caption")) return setCaption(detail::textOf(value));
    Control::setProperty(name, value);
}

PictureBox::PictureBox() : Control("PictureBox") { setBackColor(vbButtonFace); }

Variant PictureBox::getProperty(std::string_view name) {
    if (sameName(name, "Picture")) return picture_;
    return Control::getProperty(name);
}

void PictureBox::setProperty(std::string_view name, const Variant& value) {
    if (sameName(name, "Picture")) return setPicture(detail::textOf(value));
    Control::setProperty(name, value);
}

Image::Image() : Control("Image") {}

Variant Image::getProperty(std::string_view name) {
    if (sameName(name, "Picture")) return picture_;
    if (sameName(name, "Stretch")) return stretch_;
    return Control::getProperty(name);
}

void Image::setProperty(std::string_view name, const Variant& value) {
    if (sameName(name, "Picture")) return setPicture(detail::textOf(value));
    if (sameName(name, "Stretch")) return setStretch(detail::boolOf(value));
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
    if (sameName(name, "X1")) return x1_;
    if (sameName(name, "Y1")) return y1_;
    if (sameName(name, "X2")) return x2_;
    if (sameName(name, "Y2")) return y2_;
    if (sameName(name, "BorderColor")) return static_cast<std::int64_t>(borderColor_);
    return Control::getProperty(name);
}

void Line::setProperty(std::string_view name, const Variant& value) {
    if (sameName(name, "X1")) return setEnds(detail::doubleOf(value), y1_, x2_, y2_);
    if (sameName(name, "Y1")) return setEnds(x1_, detail::doubleOf(value), x2_, y2_);
    if (sameName(name, "X2")) return setEnds(x1_, y1_, detail::doubleOf(value), y2_);
    if (sameName(name, "Y2")) return setEnds(x1_, y1_, x2_, detail::doubleOf(value));
    if (sameName(name, "BorderColor")) return setBorderColor(static_cast<Color>(detail::longOf(value)));
    Control::setProperty(name, value);
}

}  // namespace ui
