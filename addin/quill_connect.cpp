/*
 * Connects the add-in to the mail client. On connection it creates and starts QuillOrvakClass, and
 * after closing what was started it turns a start-up failure into an error raised to the client.
 * Shutdown and disconnection both end the main object through closeMain. A disconnection after a
 * successful start also shows a modal sign-off window, which the destructor unloads.
 */
#include "addin/quill_connect.h"

#include "addin/addin_class_id.h"
#include "addin/addin_state.h"

#include "platform/outlook/session/application.h"
#include "platform/outlook/session/explorer.h"
#include "platform/runtime/registry.h"
#include "platform/runtime/skip.h"
#include "platform/runtime/text.h"

namespace addin {

QuillConnect::~QuillConnect() {
    if (signOff_) runtime::skipErrors([&] { signOff_->unload(); });
}

void QuillConnect::OnConnection(const std::shared_ptr<outlook::Application>& application, outlook::ConnectMode,
                                const outlook::AddInPtr& addInInst, Custom&) {
    auto failure = runtime::skipErrors([&] {
        // If the active window has an empty caption, the add-in stays idle with no main object and
        // no error.
        if (application->activeExplorer()->caption().empty()) return;
        // Falls back to the add-in's own class identifier when the client passes no add-in
        // instance.
        const std::string progId = addInInst ? addInInst->progId() : std::string(AddInClassId);
        main_ = std::make_unique<QuillOrvakClass>();
        main_->InitHandler(application, progId);
    });
    // Errors inside InitHandler are recorded as startFailure rather than thrown, so both sources
    // are checked.
    if (!failure && main_) failure = main_->startFailure();
    if (!failure) return;
    // The client leaves out an add-in whose connection fails and says so; a start-up that ended
    // in an error must not pass for one that worked, or mail would go out unrecorded unseen.
    closeMain();
    runtime::raise(failure->number(), "Quillmark could not start: " + failure->description());
}

void QuillConnect::closeMain() {
    if (main_) runtime::skipErrors([&] { main_->Close_All(); });
    // Resetting main_ makes a second call find nothing to close.
    main_.reset();
}

void QuillConnect::OnBeginShutdown(Custom&) { closeMain(); }

void QuillConnect::OnDisconnection(outlook::DisconnectMode, Custom&) {
    // Read before closeMain, which drops main_.
    const bool started = main_ && main_->started();
    closeMain();
    auto& state = addInState();
    if (!started || runtime::trim(state.productTitle).empty()) return;
    runtime::skipErrors([&] {
        // Set first so that the sign-off form's close check lets it close.
        state.statusMayClose = true;
        signOff_ = std::make_unique<SignOffForm>(state.productTitle, [] { return addInState().statusMayClose; });
        signOff_->show(ui::vbModal);
    });
}

void QuillConnect::OnAddInsUpdate(Custom&) {}

void QuillConnect::OnStartupComplete(Custom&) {}

void registerAddInClass() {
    runtime::registry().registerClass(AddInClassId, [] { return std::make_shared<QuillConnect>(); });
}

}  // namespace addin
