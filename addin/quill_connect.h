#pragma once
// The add-in as the mail client loads it: the five connection calls, start-up on connection and
// the orderly end at shutdown or disconnection.

#include "addin/quill_orvak_class.h"
#include "addin/startup_forms.h"

#include "platform/outlook/session/addin_connection.h"
#include "platform/runtime/object.h"

#include <memory>

namespace addin {

class QuillConnect : public runtime::Object, public outlook::AddInConnection {
public:
    ~QuillConnect() override;

    std::string typeName() const override { return "QuillConnect"; }

    void OnConnection(const std::shared_ptr<outlook::Application>& application, outlook::ConnectMode connectMode,
                      const outlook::AddInPtr& addInInst, Custom& custom) override;
    void OnDisconnection(outlook::DisconnectMode removeMode, Custom& custom) override;
    void OnAddInsUpdate(Custom& custom) override;
    void OnStartupComplete(Custom& custom) override;
    void OnBeginShutdown(Custom& custom) override;

    // The main object while connected; nullptr before start-up and after the end.
    QuillOrvakClass* main() const { return main_.get(); }

private:
    void closeMain();

    std::unique_ptr<QuillOrvakClass> main_;
    std::unique_ptr<SignOffForm> signOff_;
};

// Makes the add-in creatable by its class identifier.
void registerAddInClass();

}  // namespace addin
