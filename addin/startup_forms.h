#pragma once
// The add-in's own windows: the splash picture shown while the commands are set up, the status
// window of the template pre-loading, the sign-off window of the end of a session, and About.

#include "platform/ui/form.h"

#include <functional>
#include <memory>
#include <string>

namespace addin {

// Formpicture: a borderless picture, Image1 stretched over it.
std::unique_ptr<ui::Form> makeSplashForm();

// StatusForm: the label Stat__Lbl and the flooding panel Stat__Pnl.
class StatusForm : public ui::Form {
public:
    StatusForm();
    void setStatus(std::string text);
    // Text black below 50, white from 50; a value above 100 shows as 0.
    void progress(int percent);
};

// VizidAvivaSignOff: hides itself as soon as it is activated when closing is allowed, and its
// timer unloads it after 5000 ms.
class SignOffForm : public ui::Form {
public:
    SignOffForm(const std::string& productTitle, std::function<bool()> mayClose);

private:
    runtime::Connection activated_, ticked_;
};

// About: its only button unloads it.
class AboutForm : public ui::Form {
public:
    explicit AboutForm(const std::string& productTitle);

private:
    runtime::Connection clicked_;
};

}  // namespace addin
