#pragma once
// The 3-D panel: a caption, and a flood bar that fills to FloodPercent and shows the percentage
// instead of the caption while FloodShowPct is on. Each new percentage of a flooding panel is
// shown to the user at the desktop as progress.

#include "platform/ui/control.h"

#include <string>

namespace ui {

inline constexpr int ssFloodNone = 0;
inline constexpr int ssFloodLeftToRight = 1;
inline constexpr int ssFloodRightToLeft = 2;
inline constexpr int ssFloodTopToBottom = 3;
inline constexpr int ssFloodBottomToTop = 4;
inline constexpr int ssFloodCircle = 5;

class SSPanel : public Control {
public:
    SSPanel();

    const std::string& caption() const { return caption_; }
    void setCaption(std::string caption) { caption_ = std::move(caption); }
    int alignment() const { return alignment_; }
    void setAlignment(int alignment) { alignment_ = alignment; }
    int floodType() const { return floodType_; }
    void setFloodType(int type);            // ssFloodNone to ssFloodCircle, else 380
    int floodPercent() const { return floodPercent_; }
    void setFloodPercent(int percent);      // 0 to 100, else 380
    bool floodShowPct() const { return floodShowPct_; }
    void setFloodShowPct(bool show) { floodShowPct_ = show; }
    Color floodColor() const { return floodColor_; }
    void setFloodColor(Color color) { floodColor_ = color; }

    // What the panel reads: "45%" while it floods with the percentage shown, else its caption.
    std::string displayText() const;

    bool isContainer() const override { return true; }

protected:
    const runtime::MemberTable& memberTable() const override;

private:
    std::string caption_;
    int alignment_ = 7;   // centred, as the panel came
    int floodType_ = ssFloodNone;
    int floodPercent_ = 0;
    bool floodShowPct_ = true;
    Color floodColor_ = rgb(0, 0, 255);
};

}  // namespace ui
