/*
 * Runs a mail client session inside a temporary installation, with the clock held at a fixed time,
 * a default locale and a scripted person at the desktop, and records client events as strings in
 * log. The helpers reach the store, folders and application through the SessionUser, and savedItem
 * makes a stored item in one call. A test calls listen() once its session is running. From then
 * on, each new inspector connects handlers for itself and its item while it is being announced.
 */
#pragma once
// A session of the mail client in a temporary installation, on a fixed day, with a scripted
// person at the desktop, and a log of the client's events as an add-in would hear them.

#include "platform/outlook/folder.h"
#include "platform/outlook/item.h"
#include "platform/outlook/items.h"
#include "platform/outlook/namespace.h"
#include "platform/outlook/session/application.h"
#include "platform/outlook/session/builtin_controls.h"
#include "platform/outlook/session/command_bars.h"
#include "platform/outlook/session/explorer.h"
#include "platform/outlook/session/inspector.h"
#include "platform/outlook/session/session_user.h"
#include "platform/runtime/datetime.h"
#include "platform/runtime/event.h"
#include "platform/runtime/locale.h"
#include "platform/win/clock.h"
#include "testkit/scripted_desktop.h"
#include "testkit/temp_installation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace outlook::testing {

// Every session in these tests opens the profile named Test, and a windows test reopens that same
// profile name to read what was really stored.
inline SessionOptions testProfile(bool withWindow = true, std::string currentUser = {}) {
    SessionOptions options;
    options.profile = "Test";
    options.withWindow = withWindow;
    options.currentUser = std::move(currentUser);
    return options;
}

class ClientTest : public ::testing::Test {
protected:
    // Each of these three helpers goes through user on every call and caches nothing, so after a
    // restart they answer for the session that is now running.
    FolderPtr folder(DefaultFolder number) const { return store()->getDefaultFolder(number); }
    std::shared_ptr<Namespace> store() const { return user.store(); }
    std::shared_ptr<Application> application() const { return user.application(); }

    // The item is saved before it is returned, so it has an entry id and a parent folder, as the
    // move and delete tests need.
    ItemPtr savedItem(DefaultFolder in, std::string_view property, std::string_view value) {
        ItemPtr item = folder(in)->items()->add();
        item->set(property, value);
        item->save();
        return item;
    }

    // From here on the log hears the application, the main window, every new inspector and its item.
    void listen() {
        // Only the explorer that is active at this call is heard, so a main window opened later
        // gets no Activate handler.
        auto app = application();
        connections.push_back(app->NewMail.connect([this] { log.push_back("NewMail"); }));
        connections.push_back(app->ItemSend.connect([this](const ItemPtr&, bool&) { log.push_back("ItemSend"); }));
        connections.push_back(app->activeExplorer()->Activate.connect([this] { log.push_back("Explorer Activate"); }));
        // This handler appends to connections while it runs. Each new inspector adds five
        // connections, plus one for each built-in button found. With both Save and Close and Send
        // present that makes seven, on top of the four made here.
        connections.push_back(app->inspectors()->NewInspector.connect([this](const InspectorPtr& inspector) {
            log.push_back("NewInspector");
            const ItemPtr& item = inspector->currentItem();
            connections.push_back(item->Open.connect([this](bool&) { log.push_back("Open"); }));
            connections.push_back(item->Write.connect([this](bool&) { log.push_back("Write"); }));
            connections.push_back(item->Close.connect([this](bool&) { log.push_back("Close"); }));
            connections.push_back(inspector->Activate.connect([this] { log.push_back("Inspector Activate"); }));
            connections.push_back(inspector->Close.connect([this] { log.push_back("Inspector Close"); }));
            // The search passes no type, so any control with the id counts. An inspector that
            // lacks one of the ids, as a contact form lacks Send, simply gets no Click handler for
            // it.
            for (int id : {builtin::SaveAndClose, builtin::Send}) {
                if (auto button = inspector->commandBars()->findControl(std::nullopt, id)) {
                    connections.push_back(button->Click.connect([this](const CommandBarControlPtr& clicked, bool&) {
                        // The entry uses the clicked control's plain caption, so the log tells the
                        // two buttons apart.
                        log.push_back(clicked->plainCaption() + " Click");
                    }));
                }
            }
        }));
    }

    // Members are built in declaration order and destroyed in reverse. So user is built after the
    // installation, clock, locale and desktop and destroyed before them, and connections goes
    // before log, which its handlers write to.
    testkit::TempInstallation installation;
    win::ManualClock manualClock{runtime::makeDateTime(2001, 12, 31, 9, 30)};
    // This is built from manualClock, which must therefore be declared first.
    win::ScopedClock clock{manualClock};
    runtime::ScopedLocale locale{runtime::Locale{}};
    testkit::ScriptedDesktop desktop;
    SessionUser user{testProfile()};
    std::vector<std::string> log;
    std::vector<runtime::Connection> connections;
};

}  // namespace outlook::testing
