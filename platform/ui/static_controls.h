/*
 * Declares the controls that only display: each is a Control subclass with plain fields, one-line
 * accessors and a memberTable() override that exposes those fields by name. Frame and PictureBox
 * report isContainer() as true, so other controls can be placed in them. PictureBox is the only
 * one here that also takes focus. No setter here checks its input.
 */
#pragma once
// Controls that show rather than take input: labels, frames and picture boxes (which also hold
// other controls), images and lines.

#include "platform/ui/control.h"

#include <string>

namespace ui {

// Text alignment of labels and panels.
inline constexpr int vbLeftJustify = 0;
inline constexpr int vbRightJustify = 1;
inline constexpr int vbCenter = 2;

class Label : public Control {
public:
    Label();

    const std::string& caption() const { return caption_; }
    void setCaption(std::string caption) { caption_ = std::move(caption); }
    int alignment() const { return alignment_; }
    void setAlignment(int alignment) { alignment_ = alignment; }
    bool autoSize() const { return autoSize_; }
    void setAutoSize(bool autoSize) { autoSize_ = autoSize; }
    int borderStyle() const { return borderStyle_; }
    void setBorderStyle(int style) { borderStyle_ = style; }

protected:
    const runtime::MemberTable& memberTable() const override;

private:
    std::string caption_;
    // Starts left-justified; setAlignment stores any int, so a value other than the three
    // constants above is kept as given.
    int alignment_ = vbLeftJustify;
    bool autoSize_ = false;
    // Starts at 0, and setBorderStyle stores any int unchanged.
    int borderStyle_ = 0;
};

class Frame : public Control {
public:
    Frame();

    const std::string& caption() const { return caption_; }
    void setCaption(std::string caption) { caption_ = std::move(caption); }
    // Controls placed in a frame form their own group; in buttons_test, option buttons in a frame
    // do not clear one outside it.
    bool isContainer() const override { return true; }

protected:
    const runtime::MemberTable& memberTable() const override;

private:
    std::string caption_;
};

class PictureBox : public Control {
public:
    PictureBox();

    const std::string& picture() const { return picture_; }   // the file shown, if any
    void setPicture(std::string path) { picture_ = std::move(path); }
    bool isContainer() const override { return true; }
    // Unlike Frame, a picture box can also hold the focus.
    bool takesFocus() const override { return true; }

protected:
    const runtime::MemberTable& memberTable() const override;

private:
    std::string picture_;
};

class Image : public Control {
public:
    Image();

    const std::string& picture() const { return picture_; }
    void setPicture(std::string path) { picture_ = std::move(path); }
    bool stretch() const { return stretch_; }
    void setStretch(bool stretch) { stretch_ = stretch; }

protected:
    const runtime::MemberTable& memberTable() const override;

private:
    std::string picture_;
    // Pictures are drawn unstretched until this is set.
    bool stretch_ = false;
};

class Line : public Control {
public:
    Line();

    double x1() const { return x1_; }
    double y1() const { return y1_; }
    double x2() const { return x2_; }
    double y2() const { return y2_; }
    // The only way to move the ends; the X1, Y1, X2 and Y2 properties all go through it.
    void setEnds(double x1, double y1, double x2, double y2);
    Color borderColor() const { return borderColor_; }
    void setBorderColor(Color color) { borderColor_ = color; }

protected:
    const runtime::MemberTable& memberTable() const override;

private:
    // All ends start at the origin, so a new line has zero length.
    double x1_ = 0, y1_ = 0, x2_ = 0, y2_ = 0;
    // Drawn in the window-text colour until changed.
    Color borderColor_ = vbWindowText;
};

}  // namespace ui
