#pragma once
// Masters: the entry to the data components. It opens the components' own database connection
// (MyConnection) and hands out one Accounts, Contacts and Opportunities object each, made at first
// use and kept while it lives.

#include "common/qm_quill.h"
#include "datacomp/record_sets.h"
#include "platform/runtime/object.h"

#include <memory>
#include <string>
#include <string_view>

namespace datacomp {

inline constexpr std::string_view MastersClassId = "QMCodeComponent.Masters";

enum TrLevel { Detailed = 0, Summary = 1 };

class Masters : public runtime::Object {
public:
    Masters();
    ~Masters() override;
    std::string typeName() const override { return "Masters"; }

    // Call before the first use of the three: their making reads QMFIELD.
    void MyConnection();
    std::shared_ptr<Accounts> accounts();
    std::shared_ptr<Contacts> contacts();
    std::shared_ptr<Opportunities> opportunities();
    std::string ProfileName;

protected:
    const runtime::MemberTable& memberTable() const override;

private:
    std::shared_ptr<common::QMQuill> quill_;
    std::shared_ptr<Accounts> accounts_;
    std::shared_ptr<Contacts> contacts_;
    std::shared_ptr<Opportunities> opportunities_;
};

void registerMastersClass();

}  // namespace datacomp
