#pragma once
// Mediator: one open result of one statement, its current row kept as name and value pairs
// (Colln, values as text, empty for Null) after each move.

#include "datacomp/user_def_flds.h"
#include "platform/dao/dao.h"
#include "platform/runtime/object.h"

#include <memory>
#include <string>

namespace datacomp {

class Mediator : public runtime::Object {
public:
    explicit Mediator(dao::DatabasePtr database = nullptr) : database_(std::move(database)) {}
    std::string typeName() const override { return "Mediator"; }

    void setDatabase(dao::DatabasePtr database) { database_ = std::move(database); }
    const OVUserDefFldsPtr& Colln() const { return colln_; }

    // A dynaset on the statement, on its first record unless it is empty; Colln is filled only by
    // the next move. A statement the engine refuses raises and the result before it stays.
    void CreateRecordset(const std::string& sql);
    // MoveFirst, MovePrevious and MoveLast pass over every failure; MoveNext at the end raises.
    void MoveFirst();
    void MoveNext();
    void MovePrevious();
    void MoveLast();
    bool eof() const { return !rows_ || rows_->Eof(); }
    bool bof() const { return !rows_ || rows_->Bof(); }
    void Clos();
    bool isOpen() const { return rows_ != nullptr; }

protected:
    const runtime::MemberTable& memberTable() const override;

private:
    void loadRow();

    dao::DatabasePtr database_;
    dao::RecordsetPtr rows_;
    OVUserDefFldsPtr colln_ = std::make_shared<OVUserDefFlds>();
};
using MediatorPtr = std::shared_ptr<Mediator>;

}  // namespace datacomp
