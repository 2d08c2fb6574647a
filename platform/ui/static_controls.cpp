/*
 * Sets up the display-only controls' defaults and their by-name member tables. Each memberTable()
 * builds a function-local static table on its first call and shares it with every later call. Each
 * table extends Control's table, so a name the kind does not declare is looked up among the common
 * members. Line has no setter per end: each by-name end setter converts the Variant to double and
 * passes the other three current ends to setEnds, so only the named end moves.
 */
#include "platform/ui/static_controls.h"

#include "platform/runtime/convert.h"
#include "platform/runtime/members.h"
#include "platform/ui/detail/names.h"

namespace ui {

using runtime::Variant;

// Label, Frame and PictureBox start with the button-face back colour, while Image and Line keep
// whatever Control's constructor gives them.
Label::Label() : Control("Label") { setBackColor(vbButtonFace); }

const runtime::MemberTable& Label::memberTable() const {
    // Each accessor is registered under its by-name property name, so a caller asking a Label for
    // "Caption" reaches caption() and setCaption().
    static const runtime::MemberTable table = runtime::Members<Label>(Control::memberTable())
                                                  .property("Caption", &Label::caption, &Label::setCaption)
                                                  .property("Alignment", &Label::alignment, &Label::setAlignment)
                                                  .property("AutoSize", &Label::autoSize, &Label::setAutoSize)
                                                  .property("BorderStyle", &Label::borderStyle, &Label::setBorderStyle);
    return table;
}

Frame::Frame() : Control("Frame") { setBackColor(vbButtonFace); }

const runtime::MemberTable& Frame::memberTable() const {
    // Frame adds only Caption on top of the common members.
    static const runtime::MemberTable table =
        runtime::Members<Frame>(Control::memberTable()).property("Caption", &Frame::caption, &Frame::setCaption);
    return table;
}

PictureBox::PictureBox() : Control("PictureBox") { setBackColor(vbButtonFace); }

const runtime::MemberTable& PictureBox::memberTable() const {
    static const runtime::MemberTable table = runtime::Members<PictureBox>(Control::memberTable())
                                                  .property("Picture", &PictureBox::picture, &PictureBox::setPicture);
    return table;
}

Image::Image() : Control("Image") {}

const runtime::MemberTable& Image::memberTable() const {
    // Image exposes Picture and Stretch; Frame's and PictureBox's tables are built the same way.
    static const runtime::MemberTable table = runtime::Members<Image>(Control::memberTable())
                                                  .property("Picture", &Image::picture, &Image::setPicture)
                                                  .property("Stretch", &Image::stretch, &Image::setStretch);
    return table;
}

Line::Line() : Control("Line") {}

// Stores the four ends as given, with no range or ordering rule, so x1 may be greater than x2.
void Line::setEnds(double x1, double y1, double x2, double y2) {
    x1_ = x1;
    y1_ = y1;
    x2_ = x2;
    y2_ = y2;
}

const runtime::MemberTable& Line::memberTable() const {
    // The getters read the fields directly, while each setter rebuilds the whole set of ends from
    // the current values. For example, setting X2 to 2760 on a line at (0,0)-(0,0) calls
    // setEnds(0, 0, 2760, 0).
    static const runtime::MemberTable table =
        runtime::Members<Line>(Control::memberTable())
            .property("X1", &Line::x1_, [](Line& line, const Variant& value) {
                line.setEnds(runtime::toDouble(value), line.y1_, line.x2_, line.y2_);
            })
            .property("Y1", &Line::y1_, [](Line& line, const Variant& value) {
                line.setEnds(line.x1_, runtime::toDouble(value), line.x2_, line.y2_);
            })
            .property("X2", &Line::x2_, [](Line& line, const Variant& value) {
                line.setEnds(line.x1_, line.y1_, runtime::toDouble(value), line.y2_);
            })
            .property("Y2", &Line::y2_, [](Line& line, const Variant& value) {
                line.setEnds(line.x1_, line.y1_, line.x2_, runtime::toDouble(value));
            })
            .property("BorderColor", &Line::borderColor, &Line::setBorderColor);
    return table;
}

}  // namespace ui
