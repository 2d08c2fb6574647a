/*
 * Builds the switch bar from one design label, two arrow pictures and a control array of labels,
 * with one label for each switch in the current list. InitialiseControl picks the list and reaches
 * the macro host. Display then rebuilds the labels through RefreshSwitches, raises the load event
 * in server-object mode and lays the labels out. Layout either centres every label or, when they
 * don't fit, shows a scrolled window of them between the arrows with the spare room spread evenly.
 * Label clicks and RaiseClick both go through clickSwitch, which tells the macro host, marks the
 * label chosen and raises Click.
 */
#include "controls/switchbar/ov_switch_bar.h"

#include "macrohost/class_ids.h"
#include "macrohost/new_control_type.h"
#include "platform/runtime/convert.h"
#include "platform/runtime/members.h"
#include "platform/runtime/registry.h"
#include "platform/runtime/skip.h"
#include "platform/runtime/text.h"
#include "platform/ui/message_box.h"
#include "platform/ui/static_controls.h"

#include <algorithm>
#include <cmath>

namespace switchbar {
namespace {

// Name of the label control array. Element 0 is the design label the constructor builds, and it is
// reused for the first switch; RefreshSwitches loads elements 1 and up for the rest.
constexpr const char* LabelArray = "Swit__Lbl";

}  // namespace

// Gives label 0 and the hidden arrows their design sizes, then connects the clicks. The three
// connections pushed here must stay the first three in clicks_, because RefreshSwitches keeps only
// those when it drops the per-label ones.
OVSwitchBar::OVSwitchBar()
    : UserControl("OVSwitchBar"),
      design_(addElement<ui::Label>(LabelArray, 0)),
      previous_(add<ui::PictureBox>("Prev__Pic")),
      next_(add<ui::PictureBox>("Next__Pic")) {
    const ui::Font tahoma{.name = "Tahoma", .size = 8, .bold = false, .italic = false, .underline = false};
    setFont(tahoma);
    design_.setFont(tahoma);
    design_.setCaption("<Switch>");
    design_.setBorderStyle(1);
    design_.setAlignment(2);
    design_.move(0, 0, 1095, 255);
    design_.setBackColor(switchBackColor_);
    design_.setForeColor(switchForeColor_);
    // Both arrows start hidden at the left edge with the arrow width; layout shows them and moves
    // the right one only when the switches overflow.
    for (ui::PictureBox* arrow : {&previous_, &next_}) {
        arrow->move(0, 0, ArrowWidth, 255);
        arrow->setVisible(false);
    }
    previous_.setToolTipText("Scroll Left");
    next_.setToolTipText("Scroll Right");
    UserControl::move(0, 0, 4800, 600);
    clicks_.push_back(design_.onClick.connect([this] { clickSwitch(0); }));
    clicks_.push_back(previous_.onClick.connect([this] { scroll(-1); }));
    clicks_.push_back(next_.onClick.connect([this] { scroll(1); }));
    // Every resize runs layout again, and layout can itself resize the bar; the layingOut_ flag in
    // layout keeps that from recursing.
    resized_ = onResize.connect([this] { layout(); });
}

OVSwitchBar::~OVSwitchBar() = default;

ui::Label& OVSwitchBar::switchLabel(int index) const { return get<ui::Label>(LabelArray, index); }
int OVSwitchBar::labelCount() const { return static_cast<int>(elements(LabelArray).size()); }

void OVSwitchBar::setBackColor(ui::Color color) {
    backColor_ = color;
    Control::setBackColor(color);
    // Transparent switches show the bar's colour, so label 0 follows the bar's back colour only in
    // that style.
    if (backStyle_ == orvkTransparent) design_.setBackColor(color);
}
void OVSwitchBar::setForeColor(ui::Color color) {
    foreColor_ = color;
    Control::setForeColor(color);
}
void OVSwitchBar::setSwitchForeColor(ui::Color color) {
    switchForeColor_ = color;
    design_.setForeColor(color);
}
void OVSwitchBar::setSwitchBackcolor(ui::Color color) {
    switchBackColor_ = color;
    // Opaque switches use their own back colour and transparent ones take the bar's. Only label 0
    // changes here; the other labels pick the colour up through normalColours at the next
    // RefreshSwitches.
    design_.setBackColor(backStyle_ == orvkOpaque ? color : backColor_);
}
void OVSwitchBar::setSwitchWidth(std::int16_t width) {
    switchWidth_ = width;
    design_.setWidth(width);
}
void OVSwitchBar::setSwitchFont(std::string font) {
    switchFont_ = std::move(font);
    ui::Font f = design_.font();
    f.name = switchFont_;
    design_.setFont(f);
}
void OVSwitchBar::setSwitchBackstyle(int style) {
    backStyle_ = style;
    design_.setBackColor(style == orvkOpaque ? switchBackColor_ : backColor_);
}
void OVSwitchBar::setSwitchFontunderline(bool underline) {
    fontUnderline_ = underline;
    ui::Font f = design_.font();
    f.underline = underline;
    design_.setFont(f);
}

void OVSwitchBar::InitialiseControl() {
    // If the integration can't be created, it stays null; the bar then runs with no general
    // document and no events object.
    runtime::skipErrors([&] {
        integration_ = std::dynamic_pointer_cast<macrohost::APCIntegration>(
            runtime::registry().createObject(macrohost::APCIntegrationClassId));
    });
    // The list is chosen from bUseServerObject, so that flag must be set before this call. Calling
    // again with the flag changed switches to the other list without copying any switches.
    switches_ = bUseServerObject ? std::static_pointer_cast<macrohost::IOrvakSwitches>(served_)
                                 : std::static_pointer_cast<macrohost::IOrvakSwitches>(own_);
    if (!integration_) return;
    runtime::skipErrors([&] { general_ = integration_->GeneralDocument(); });
    runtime::skipErrors([&] { events_ = integration_->OrvakEventsObject(); });
}

void OVSwitchBar::Display() {
    // Labels are built before the load event is raised. Switches a load macro adds are counted in
    // the list but get labels only at the next RefreshSwitches.
    RefreshSwitches();
    if (bUseServerObject && general_) {
        runtime::skipErrors([&] {
            macrohost::GeneralArguments load;
            load.MySwitches = runtime::Variant(switches_);
            load.MyEventSwitches = events_ ? runtime::Variant(events_) : runtime::Variant();
            load.MyControl = runtime::Variant(weak_from_this().lock());
            general_->RaiseEvents(macrohost::orvkSwitchBarLoad, load);
            // If the macros hand back another switch list object in MySwitches, the bar adopts it
            // as its current list; anything else there keeps the current one.
            if (load.MySwitches.isObject()) {
                if (auto handedBack = std::dynamic_pointer_cast<macrohost::IOrvakSwitches>(load.MySwitches.asObject())) {
                    switches_ = handedBack;
                }
            }
        });
    }
    layout();
}

// The look of a switch that is neither chosen nor highlighted: back colour by style, the switch
// text colour, and neither bold nor underline. This undoes both the chosen and the highlighted
// looks.
void OVSwitchBar::normalColours(ui::Label& label) const {
    label.setBackColor(backStyle_ == orvkOpaque ? switchBackColor_ : backColor_);
    label.setForeColor(switchForeColor_);
    ui::Font f = label.font();
    f.underline = false;
    f.bold = false;
    label.setFont(f);
}

// Loads a further label of the array and ties its click to its own index; the connection is stored
// after the three fixed ones.
void OVSwitchBar::loadLabel(int index) {
    ui::Label& label = loadElement<ui::Label>(LabelArray, index);
    clicks_.push_back(label.onClick.connect([this, index] { clickSwitch(index); }));
}

void OVSwitchBar::RefreshSwitches() {
    runtime::skipErrors([&] {
        Control::setBackColor(backColor_);
        Control::setForeColor(foreColor_);
        previous_.setBackColor(backColor_);
        next_.setBackColor(backColor_);
    });
    for (Control* element : elements(LabelArray)) {
        // Unloads every label but 0, so the array is rebuilt from scratch. When the list is empty,
        // label 0 keeps whatever caption it last had.
        if (element->index().value_or(0) > 0) unloadElement(LabelArray, *element->index());
    }
    // Drops the click connections of the labels just unloaded and keeps the constructor's three.
    clicks_.resize(3);
    // A zero width or clearance falls back to 1000 or 100 before any label is sized.
    if (switchWidth_ == 0) switchWidth_ = 1000;
    if (SwitchClearenceWidth == 0) SwitchClearenceWidth = 100;
    int index = 0;
    // The list is 1-based (at) and the labels are 0-based (index). Index advances with at even
    // when a switch's step fails, so count_ counts list entries.
    for (std::int32_t at = 1; switches_ && at <= switches_->Count(); ++at, ++index) {
        runtime::skipErrors([&] {
            const auto item = switches_->Item(at);
            if (index > 0) {
                loadLabel(index);
                const ui::Label& previous = switchLabel(index - 1);
                switchLabel(index).setVisible(true);
                // Each new label starts just right of the one before it, with the clearance
                // between them; layout sets the final positions.
                switchLabel(index).setLeft(previous.left() + previous.width() + SwitchClearenceWidth);
            }
            ui::Label& label = switchLabel(index);
            // The tag holds the switch's code as text, and clickSwitch reports this tag as the
            // clicked code.
            label.setTag(runtime::toText(item->vID()));
            label.setCaption(item->sCaption());
            label.setToolTipText(item->sToolTipText());
            label.setWidth(switchWidth_);
            ui::Font f = label.font();
            f.name = switchFont_;
            label.setFont(f);
            normalColours(label);
        });
    }
    // Layout uses the smaller of count_ and the number of labels actually loaded.
    count_ = index;
    layout();
    relayout_ = true;
}

void OVSwitchBar::layout() {
    // Guards against re-entry, for example through onResize when this call resizes the bar.
    if (layingOut_) return;
    layingOut_ = true;
    runtime::skipErrors([&] {
        // A bar 2700 wide or narrower is forced to exactly 2700 with the right arrow at 2420, and
        // nothing else is laid out.
        if (width() <= NarrowestBar) {
            setWidth(NarrowestBar);
            next_.setLeft(2420);
            return;
        }
        setHeight(500);
        previous_.setVisible(true);
        const int n = std::min(count_, labelCount());
        if (n == 0) return;
        const double A = ArrowWidth;
        const double C = SwitchClearenceWidth;
        const double W = switchWidth_;
        // The number of switches that fit beside both arrows and a fixed margin. At 4800 wide with
        // W=1000 and C=100: floor((4800-915)/1100) = floor(3.53) = 3.
        const int capacity = static_cast<int>(std::floor((width() - (2 * A + 235 + 200)) / (W + C)));
        if (relayout_) {
            // Before the relayout, non-chosen labels lose any highlight: all of them when none is
            // chosen, otherwise just the label last under the mouse.
            if (!chosen_) {
                for (int i = 0; i < n; ++i) normalColours(switchLabel(i));
            } else if (underMouse_ && underMouse_ != chosen_ && *underMouse_ < n) {
                normalColours(switchLabel(*underMouse_));
            }
            for (int i = 0; i < n; ++i) switchLabel(i).setVisible(false);
            // Overflow case: shows the arrows and a window of shown labels starting at
            // firstVisible_. firstVisible_ is clamped to 0..n-shown, so the window stays inside
            // the n labels.
            if (capacity < n) {
                previous_.setVisible(true);
                next_.setVisible(true);
                next_.setLeft(width() - 400);
                const int shown = std::max(capacity, 0);
                firstVisible_ = std::clamp(firstVisible_, 0, n - shown);
                lastVisible_ = firstVisible_ + shown - 1;
                // With the left arrow at 0, the first label starts at A+C = 340, and the next ones
                // at 1440 and 2540.
                double left = previous_.left() + A + C;
                for (int k = 0; k < shown; ++k) {
                    ui::Label& label = switchLabel(firstVisible_ + k);
                    label.setLeft(left);
                    left += label.width() + C;
                }
                const double lastRight = shown > 0 ? switchLabel(lastVisible_).left() + switchLabel(lastVisible_).width() : 0;
                // The room left before the right arrow is split into shown+1 equal gaps, and label
                // k moves right by k gaps. Example, 5 switches at 4800: the right edge is 3540,
                // spare = 4400-3640 = 760, the factor is 190, and the lefts become 530, 1820 and
                // 3110.
                const double spare = next_.left() - (lastRight + C);
                iCorrectionFactor = static_cast<std::int16_t>(spare / (shown + 1));
                for (int k = 1; k <= shown; ++k) {
                    ui::Label& label = switchLabel(firstVisible_ + k - 1);
                    label.setLeft(label.left() + k * iCorrectionFactor);
                    label.setVisible(true);
                }
            } else {
                // Everything fits: no arrows, all labels laid from A+C with clearance gaps, and
                // the window covering all of them.
                previous_.setVisible(false);
                next_.setVisible(false);
                firstVisible_ = 0;
                lastVisible_ = n - 1;
                double left = A + C;
                for (int i = 0; i < n; ++i) {
                    ui::Label& label = switchLabel(i);
                    label.setLeft(left);
                    label.setVisible(true);
                    left += label.width() + C;
                }
            }
        }
        // Centres the row when it has room to spare. With 2 switches at 4800 the shift is
        // (4800-2000-300-480-400)/2 = 810, which moves 340 and 1440 to 1150 and 2250. With exactly
        // capacity switches nothing moves.
        if (n < capacity || !relayout_) {
            const double shift = (width() - n * W - (n + 1) * C - 2 * A - 400) / 2;
            for (int i = 0; i < n; ++i) switchLabel(i).setLeft(switchLabel(i).left() + shift);
        }
    });
    layingOut_ = false;
}

// Moves the window one label at a time. Going right it stops once the last label is visible, and
// going left once the first is. When everything fits, the window already covers all labels, so
// neither arrow moves it. A runtime error here is shown in a message box instead of being passed
// over.
void OVSwitchBar::scroll(int by) {
    try {
        const int n = std::min(count_, labelCount());
        if (by > 0 && lastVisible_ < n - 1) ++firstVisible_;
        else if (by < 0 && firstVisible_ > 0) --firstVisible_;
        else return;
        layout();
    } catch (const runtime::RuntimeError& e) {
        ui::msgBox(e.description());
    }
}

void OVSwitchBar::clickSwitch(int index) {
    runtime::Variant key(switchLabel(index).tag());
    bool cancel = false;
    // In server-object mode the events object hears the click first and the general document
    // second. The cancel value from the events call goes on to the general handler as bCancel.
    // Cancel then takes whatever that handler leaves there. Each handler that sets bLoadNewControl
    // raises NewControl once.
    if (bUseServerObject && events_) {
        runtime::skipErrors([&] {
            auto info = std::make_shared<macrohost::NewControlType>();
            events_->RaiseClick(runtime::toText(key), cancel, runtime::Variant(info));
            if (info->bLoadNewControl) NewControl.raise(runtime::Variant(info));
        });
    }
    if (general_) {
        runtime::skipErrors([&] {
            auto info = std::make_shared<macrohost::NewControlType>();
            macrohost::GeneralArguments click;
            click.vClickCode = key;
            click.bCancel = cancel;
            click.NewControlInfo = runtime::Variant(info);
            general_->RaiseEvents(macrohost::orvkSwitchBarClick, click);
            cancel = click.bCancel;
            if (info->bLoadNewControl) NewControl.raise(runtime::Variant(info));
        });
    }
    // The label is marked chosen whether or not the click was cancelled. Every label is reset
    // first; then this one gets the chosen colours and, when Chosenfontbold is set, a bold font.
    for (int i = 0; i < labelCount(); ++i) normalColours(switchLabel(i));
    ui::Label& label = switchLabel(index);
    label.setBackColor(SwitchChosencolor);
    label.setForeColor(SwitchChosentextcolor);
    ui::Font f = label.font();
    f.bold = Chosenfontbold;
    label.setFont(f);
    chosen_ = index;
    Click.raise(key, cancel);
    // Until the mouse passes over the background, mouseOverSwitch leaves every label alone.
    justClicked_ = true;
}

void OVSwitchBar::RaiseClick(std::optional<std::int16_t> iIndex, std::optional<runtime::Variant> vKey) {
    const int index = iIndex.value_or(0);
    if (index < 0) return;
    if (vKey && !vKey->isEmpty()) {
        if (index != 0) return;
        const std::string wanted = runtime::foldCase(runtime::toText(*vKey));
        // List position at is clicked as label at-1, the order in which RefreshSwitches built the
        // labels. A switch with no label yet, such as one added since the last refresh, is passed
        // over.
        for (std::int32_t at = 1; switches_ && at <= switches_->Count(); ++at) {
            if (runtime::foldCase(runtime::toText(switches_->Item(at)->vID())) == wanted) {
                if (at - 1 < labelCount()) clickSwitch(at - 1);
                return;
            }
        }
        return;
    }
    if (index == 0) {
        ui::msgBox("No parameter passed", ui::vbOKOnly);
        return;
    }
    if (index < labelCount()) clickSwitch(index);
}

// Resets every non-chosen label, then highlights this one unless it is chosen. With transparent
// switches only the text colour and underline change.
void OVSwitchBar::mouseOverSwitch(int index) {
    if (justClicked_) return;
    underMouse_ = index;
    for (int i = 0; i < labelCount(); ++i) {
        if (chosen_ != i) normalColours(switchLabel(i));
    }
    if (chosen_ == index) return;
    ui::Label& label = switchLabel(index);
    if (backStyle_ == orvkOpaque) label.setBackColor(SwitchHighlight);
    label.setForeColor(SwitchHighlighttext);
    ui::Font f = label.font();
    f.underline = fontUnderline_;
    label.setFont(f);
}

// Clears the fresh-click flag, restores the chosen label's colours and gives the last-hovered
// label its normal look again; underMouse_ itself is kept.
void OVSwitchBar::mouseOverBackground() {
    justClicked_ = false;
    if (chosen_ && *chosen_ < labelCount()) {
        switchLabel(*chosen_).setBackColor(SwitchChosencolor);
        switchLabel(*chosen_).setForeColor(SwitchChosentextcolor);
    }
    if (underMouse_ && underMouse_ != chosen_ && *underMouse_ < labelCount()) normalColours(switchLabel(*underMouse_));
}

const runtime::MemberTable& OVSwitchBar::memberTable() const {
    using B = OVSwitchBar;
    using runtime::Variant;
    // Exposes the bar's methods and properties by name to the runtime and is built once, on the
    // first call. Setters take a Variant and convert it. iCorrectionFactor and Switches have
    // getters only.
    static const runtime::MemberTable table =
        runtime::Members<B>(UserControl::memberTable())
            .property("iCorrectionFactor", [](B& b) { return b.iCorrectionFactor; })
            .property("Switches", &B::Switches)
            .method("Display", &B::Display)
            .method("InitialiseControl", &B::InitialiseControl)
            .method("RefreshSwitches", &B::RefreshSwitches)
            .method("RaiseClick",
                    [](B& b, runtime::Arguments& args) {
                        // The key is passed only when a second argument is given, so a script call
                        // with no arguments falls back to RaiseClick's defaults.
                        b.RaiseClick(args.optional<std::int16_t>(0), args.given(1) ? std::optional<Variant>(args[1]) : std::nullopt);
                    })
            .property("BackColor", &B::BackColor, [](B& b, const Variant& v) { b.setBackColor(static_cast<ui::Color>(runtime::toLong(v))); })
            .property("ForeColor", &B::ForeColor, [](B& b, const Variant& v) { b.setForeColor(static_cast<ui::Color>(runtime::toLong(v))); })
            .property("SwitchForeColor", &B::SwitchForeColor,
                      [](B& b, const Variant& v) { b.setSwitchForeColor(static_cast<ui::Color>(runtime::toLong(v))); })
            .property("SwitchBackcolor", &B::SwitchBackcolor,
                      [](B& b, const Variant& v) { b.setSwitchBackcolor(static_cast<ui::Color>(runtime::toLong(v))); })
            .property("SwitchWidth", &B::SwitchWidth, [](B& b, const Variant& v) { b.setSwitchWidth(static_cast<std::int16_t>(runtime::toLong(v))); })
            .property("SwitchFont", &B::SwitchFont, [](B& b, const Variant& v) { b.setSwitchFont(runtime::toText(v)); })
            .property("SwitchClearenceWidth", [](B& b) { return b.SwitchClearenceWidth; },
                      [](B& b, const Variant& v) { b.SwitchClearenceWidth = static_cast<std::int16_t>(runtime::toLong(v)); })
            .property("SwitchBackstyle", &B::SwitchBackstyle, [](B& b, const Variant& v) { b.setSwitchBackstyle(static_cast<int>(runtime::toLong(v))); })
            .property("SwitchFontunderline", &B::SwitchFontunderline, [](B& b, const Variant& v) { b.setSwitchFontunderline(runtime::toBoolean(v)); })
            .property("bUseServerObject", [](B& b) { return b.bUseServerObject; },
                      [](B& b, const Variant& v) { b.bUseServerObject = runtime::toBoolean(v); })
            .property("Chosenfontbold", [](B& b) { return b.Chosenfontbold; },
                      [](B& b, const Variant& v) { b.Chosenfontbold = runtime::toBoolean(v); })
            .property("sScreen", [](B& b) { return b.sScreen; }, [](B& b, const Variant& v) { b.sScreen = runtime::toText(v); })
            .property("bEnabled", &B::bEnabled, [](B& b, const Variant& v) { b.setBEnabled(runtime::toBoolean(v)); });
    return table;
}

void registerSwitchBarClass() {
    // Lets the registry create a bar from SwitchBarClassId.
    runtime::registry().registerClass(SwitchBarClassId, [] { return std::make_shared<OVSwitchBar>(); });
}

}  // namespace switchbar
