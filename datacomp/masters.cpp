/*
 * Masters owns one QMQuill and makes each record set lazily, handing it a lambda that asks the
 * quill for its database on every use, so a connection opened later by MyConnection is still seen.
 * The member table exposes the three sets, ProfileName and MyConnection to the scripting runtime,
 * and setting a set property replaces it only with an object of the matching type. The destructor
 * closes every set that was made and then the database, passing over failures.
 */
#include "datacomp/masters.h"

#include "platform/runtime/convert.h"
#include "platform/runtime/members.h"
#include "platform/runtime/registry.h"
#include "platform/runtime/skip.h"

namespace datacomp {

using runtime::Variant;

namespace {

// Turns a variant into the object type a property needs and raises TypeMismatch when the cast
// gives nothing.
template <class T>
std::shared_ptr<T> objectOf(const Variant& value) {
    auto object = std::dynamic_pointer_cast<T>(value.asObject());
    if (!object) runtime::raise(runtime::err::TypeMismatch);
    return object;
}

}  // namespace

Masters::Masters() : quill_(std::make_shared<common::QMQuill>(common::Component::DataComp)) {}

Masters::~Masters() {
    for (RecordSet* set : {static_cast<RecordSet*>(accounts_.get()), static_cast<RecordSet*>(contacts_.get()),
                           static_cast<RecordSet*>(opportunities_.get())}) {
        // Sets that were never requested are still null and are skipped.
        if (set) set->Clos();
    }
    runtime::skipErrors([this] { quill_->closeDatabase(); });
}

// A failed opening is told by the foundation in its own words; nothing is raised.
void Masters::MyConnection() {
    // The configuration is marked usable before the check, so this holds even when a database is
    // already open.
    quill_->setConfigurationUsable(true);
    // A database the quill already holds is kept rather than reopened.
    if (quill_->database()) return;
    runtime::skipErrors([this] { quill_->openDatabase(); });
}

std::shared_ptr<Accounts> Masters::accounts() {
    // The lambda holds a copy of the quill's shared pointer, not this, so the set can outlive
    // Masters and still reach the database.
    if (!accounts_) accounts_ = std::make_shared<Accounts>([quill = quill_] { return quill->database(); });
    return accounts_;
}

std::shared_ptr<Contacts> Masters::contacts() {
    if (!contacts_) contacts_ = std::make_shared<Contacts>([quill = quill_] { return quill->database(); });
    return contacts_;
}

std::shared_ptr<Opportunities> Masters::opportunities() {
    if (!opportunities_) {
        opportunities_ = std::make_shared<Opportunities>([quill = quill_] { return quill->database(); });
    }
    return opportunities_;
}

const runtime::MemberTable& Masters::memberTable() const {
    using Self = Masters;
    static const runtime::MemberTable table =
        runtime::Members<Self>()
            .property("Accounts", [](Self& m) { return runtime::ObjectPtr(m.accounts()); },
                      [](Self& m, const Variant& v) { m.accounts_ = objectOf<Accounts>(v); })
            .property("Contacts", [](Self& m) { return runtime::ObjectPtr(m.contacts()); },
                      [](Self& m, const Variant& v) { m.contacts_ = objectOf<Contacts>(v); })
            .property("Opportunities", [](Self& m) { return runtime::ObjectPtr(m.opportunities()); },
                      [](Self& m, const Variant& v) { m.opportunities_ = objectOf<Opportunities>(v); })
            .property("ProfileName", &Self::ProfileName,
                      [](Self& m, const Variant& v) { m.ProfileName = runtime::textOrEmpty(v); })
            .method("MyConnection", &Self::MyConnection)
            .property("Trace", [](Self&) { return Variant(); }, [](Self&, const Variant&) {})
            .property("TraceLevel", [](Self&) { return Variant(); }, [](Self&, const Variant&) {});
    return table;
}

void registerMastersClass() {
    // Each creation through the registry id gives a new Masters with its own quill.
    runtime::registry().registerClass(MastersClassId, [] { return std::make_shared<Masters>(); });
}

}  // namespace datacomp
