#pragma once
// QmSync (QmOutlSynchronise.QmSync): the bulk synchroniser. Its caller sets sMessageCaption, calls
// Display, which runs the whole synchronisation in its progress window and returns when the run
// has ended, then CloseUp. Nothing it meets goes out to the caller.

#include "platform/runtime/object.h"
#include "platform/runtime/variant.h"

#include <memory>
#include <string>
#include <string_view>

namespace mailsync {

inline constexpr std::string_view SynchroniserClassId = "QmOutlSynchronise.QmSync";

class SyncWindow;

class QmSync : public runtime::Object {
public:
    QmSync();
    ~QmSync() override;
    std::string typeName() const override { return "QmSync"; }

    const runtime::Variant& sMessageCaption() const { return caption_; }
    void setMessageCaption(const runtime::Variant& caption) { caption_ = caption; }
    // Always false.
    bool Display();
    runtime::Variant CloseUp();

protected:
    const runtime::MemberTable& memberTable() const override;

private:
    runtime::Variant caption_;
    std::unique_ptr<SyncWindow> window_;
};

// Registers SynchroniserClassId, and the tracking library class it creates, in runtime::registry().
void registerSynchroniserClass();

}  // namespace mailsync
