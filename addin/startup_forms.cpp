/*
 * Builds the add-in's splash, status, sign-off and about forms, placing each control at fixed
 * coordinates. The status form shows a caption and a left-to-right flood bar. The sign-off form
 * hides itself on activation once mayClose agrees, and its timer unloads it. The about form
 * unloads when OK is clicked.
 */
#include "addin/startup_forms.h"

#include "platform/ui/buttons.h"
#include "platform/ui/colors.h"
#include "platform/ui/panel.h"
#include "platform/ui/static_controls.h"
#include "platform/ui/timer.h"

namespace addin {

std::unique_ptr<ui::Form> makeSplashForm() {
    auto form = std::make_unique<ui::Form>("Formpicture");
    form->move(0, 0, 6000, 4000);
    auto& image = form->add<ui::Image>("Image1");
    image.setStretch(true);
    // The image is sized after the form is moved, so it covers the whole 6000 by 4000 area.
    image.move(0, 0, form->width(), form->height());
    return form;
}

StatusForm::StatusForm() : ui::Form("StatusForm") {
    move(0, 0, 5000, 1500);
    add<ui::Label>("Stat__Lbl").move(120, 120, 4700, 300);
    auto& panel = add<ui::SSPanel>("Stat__Pnl");
    panel.move(120, 600, 4700, 400);
    panel.setFloodType(ui::ssFloodLeftToRight);
}

void StatusForm::setStatus(std::string text) { get<ui::Label>("Stat__Lbl").setCaption(std::move(text)); }

void StatusForm::progress(int percent) {
    auto& panel = get<ui::SSPanel>("Stat__Pnl");
    // For example, 30 gives black text and 75 white.
    panel.setForeColor(percent < 50 ? ui::vbBlack : ui::vbWhite);
    // Above 100 resets the flood to 0; values of 100 and below pass through unchanged.
    panel.setFloodPercent(percent > 100 ? 0 : percent);
}

SignOffForm::SignOffForm(const std::string& productTitle, std::function<bool()> mayClose)
    : ui::Form("VizidAvivaSignOff") {
    setCaption(productTitle);
    auto& label = add<ui::Label>("Exit__Lbl");
    label.setCaption("Please wait while " + productTitle + " exits...");
    label.move(240, 240, 3000, 300);
    // Sized from the label, so a 3000-wide label gives a 4500-wide form.
    move(0, 0, label.width() + 1500, 1200);
    auto& timer = add<ui::Timer>("Exit__Tmr");
    timer.setInterval(5000);
    // mayClose is moved into the handler and asked again on each activation.
    activated_ = onActivate.connect([this, mayClose = std::move(mayClose)] {
        if (mayClose()) hide();
    });
    // The timer unloads the form whatever mayClose returns.
    ticked_ = timer.onTimer.connect([this] { unload(); });
}

AboutForm::AboutForm(const std::string& productTitle) : ui::Form("About") {
    setCaption("About " + productTitle);
    add<ui::Label>("Prod__Lbl").setCaption(productTitle);
    auto& ok = add<ui::CommandButton>("Okay__Cmd");
    ok.setCaption("&OK");
    ok.setDefault(true);
    clicked_ = ok.onClick.connect([this] { unload(); });
}

}  // namespace addin
