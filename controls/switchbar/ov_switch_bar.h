#pragma once
// OVSwitchBar: a one-line bar of labelled switches, like a row of tabs, one of them chosen. The
// host fills Switches, calls Display, and hears each click through Click with the switch's code.
// Every click also reaches the macro host; in server-object mode the macros may change the
// switches while the bar is displayed and hear clicks through the events object too.
//
// A step that fails (a macro host that cannot be reached, a failing macro) is passed over, so the
// bar still works as a plain selector.

#include "controls/switchbar/orvak_switches.h"
#include "macrohost/apc_integration.h"
#include "platform/runtime/event.h"
#include "platform/runtime/variant.h"
#include "platform/ui/colors.h"
#include "platform/ui/user_control.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui {
class Label;
class PictureBox;
}  // namespace ui

namespace switchbar {

inline constexpr std::string_view SwitchBarClassId = "OrvakSwitchBar.OVSwitchBar";
void registerSwitchBarClass();

enum enum_tSwitchBackstyle { orvkOpaque = 0, orvkTransparent = 1 };
enum enum_m_Borderstyle { orvkNone = 0, orvkFixedSingle = 1 };

// The width of an arrow picture, and the narrowest bar.
inline constexpr double ArrowWidth = 240;
inline constexpr double NarrowestBar = 2700;

class OVSwitchBar : public ui::UserControl {
public:
    OVSwitchBar();
    ~OVSwitchBar() override;

    std::int16_t iCorrectionFactor = 0;
    std::shared_ptr<macrohost::IOrvakSwitches> Switches() const { return switches_; }
    void Display();
    void InitialiseControl();
    void RefreshSwitches();
    // Neither argument: "No parameter passed". An index: a click on that label. A key (index 0):
    // a click on the switch of that code, whatever its case. A negative index does nothing.
    void RaiseClick(std::optional<std::int16_t> iIndex = std::nullopt, std::optional<runtime::Variant> vKey = std::nullopt);

    // Design properties; the setters apply at once to label 0 as the bar shows it.
    ui::Color BackColor() const { return backColor_; }
    void setBackColor(ui::Color color);
    ui::Color ForeColor() const { return foreColor_; }
    void setForeColor(ui::Color color);
    ui::Color SwitchForeColor() const { return switchForeColor_; }
    void setSwitchForeColor(ui::Color color);
    ui::Color SwitchBackcolor() const { return switchBackColor_; }
    void setSwitchBackcolor(ui::Color color);
    std::int16_t SwitchWidth() const { return switchWidth_; }
    void setSwitchWidth(std::int16_t width);
    std::string SwitchFont() const { return switchFont_; }
    void setSwitchFont(std::string font);
    int SwitchBackstyle() const { return backStyle_; }
    void setSwitchBackstyle(int style);
    bool SwitchFontunderline() const { return fontUnderline_; }
    void setSwitchFontunderline(bool underline);
    std::int16_t SwitchClearenceWidth = 100;
    ui::Color SwitchHighlight = 0x800000;
    ui::Color SwitchHighlighttext = 0xFFFFFF;
    ui::Color SwitchChosencolor = 0x404080;
    ui::Color SwitchChosentextcolor = 0xFFFFFF;
    int IBorderStyle = orvkNone;
    bool bUseServerObject = false;
    bool Chosenfontbold = false;
    std::string Picture;
    std::string sScreen;
    bool bEnabled() const { return enabled(); }
    void setBEnabled(bool enabled) { setEnabled(enabled); }

    // The mouse as the toolkit reports it: over a switch's label, or over the bar's background.
    void mouseOverSwitch(int index);
    void mouseOverBackground();
    // The arrows, as the user clicks them.
    ui::PictureBox& previousArrow() const { return previous_; }
    ui::PictureBox& nextArrow() const { return next_; }
    ui::Label& switchLabel(int index) const;
    int labelCount() const;
    std::optional<int> chosen() const { return chosen_; }

    runtime::Event<runtime::Variant&, bool&> Click;          // vCode, CancelFlag
    runtime::Event<const runtime::Variant&> NewControl;      // NewControlInfo

protected:
    const runtime::MemberTable& memberTable() const override;

private:
    void layout();
    void clickSwitch(int index);
    void scroll(int by);
    void normalColours(ui::Label& label) const;
    void loadLabel(int index);

    ui::Label& design_;
    ui::PictureBox& previous_;
    ui::PictureBox& next_;
    std::shared_ptr<OrvakSwitches> own_ = std::make_shared<OrvakSwitches>(false);
    std::shared_ptr<OrvakSwitches> served_ = std::make_shared<OrvakSwitches>(true);
    std::shared_ptr<macrohost::IOrvakSwitches> switches_ = own_;
    std::shared_ptr<macrohost::APCIntegration> integration_;
    std::shared_ptr<macrohost::General> general_;
    std::shared_ptr<macrohost::EventOrvakItems> events_;
    std::vector<runtime::Connection> clicks_;
    runtime::Connection resized_;

    ui::Color backColor_ = 0xFFFFFF;
    ui::Color foreColor_ = 0;
    ui::Color switchForeColor_ = 0xFFFFFF;
    ui::Color switchBackColor_ = 0x808080;
    std::int16_t switchWidth_ = 1000;
    std::string switchFont_ = "Tahoma";
    int backStyle_ = orvkOpaque;
    bool fontUnderline_ = false;
    bool relayout_ = true;
    bool layingOut_ = false;
    std::optional<int> chosen_;
    std::optional<int> underMouse_;
    bool justClicked_ = false;
    int firstVisible_ = 0;
    int lastVisible_ = 0;
    int count_ = 0;
};

}  // namespace switchbar
