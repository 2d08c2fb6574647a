/*
 * Wraps one dynaset taken from the database given at construction or through setDatabase, and
 * after each move rebuilds Colln from the current row. MoveNext raises when there is no result;
 * the other moves pass over every failure, both of the move and of the reload.
 */
#include "datacomp/mediator.h"

#include "platform/runtime/convert.h"
#include "platform/runtime/error.h"
#include "platform/runtime/members.h"
#include "platform/runtime/skip.h"

namespace datacomp {

void Mediator::CreateRecordset(const std::string& sql) {
    // The new dynaset is made before the old one is closed, so a statement that fails leaves the
    // previous result open and current.
    if (!database_) runtime::raise(runtime::err::ObjectNotSet);
    auto rows = database_->CreateDynaset(sql);
    if (rows_) runtime::skipErrors([this] { rows_->Close(); });
    rows_ = std::move(rows);
}

void Mediator::loadRow() {
    // A new collection is made each time rather than cleared, so a Colln taken earlier keeps its
    // old row; past either end the new one stays empty.
    colln_ = std::make_shared<OVUserDefFlds>();
    if (!rows_ || rows_->Eof() || rows_->Bof()) return;
    for (auto& field : rows_->Fields()) {
        // Only InvalidUseOfNull is passed over, and only for that one field; any other failure
        // ends the load.
        runtime::skipErrors({runtime::err::InvalidUseOfNull},
                            [&] { colln_->Add(field.Name(), runtime::textOrEmpty(field.Value())); });
    }
}

void Mediator::MoveFirst() {
    runtime::skipErrors([this] { rows_->MoveFirst(); });
    runtime::skipErrors([this] { loadRow(); });
}

void Mediator::MoveNext() {
    if (!rows_) runtime::raise(runtime::err::ObjectNotSet);
    // A failing move raises from the dynaset here, and Colln is then not reloaded.
    rows_->MoveNext();
    runtime::skipErrors([this] { loadRow(); });
}

void Mediator::MovePrevious() {
    runtime::skipErrors([this] { rows_->MovePrevious(); });
    runtime::skipErrors([this] { loadRow(); });
}

void Mediator::MoveLast() {
    runtime::skipErrors([this] { rows_->MoveLast(); });
    runtime::skipErrors([this] { loadRow(); });
}

void Mediator::Clos() {
    if (rows_) runtime::skipErrors([this] { rows_->Close(); });
    // The pointer is reset even when Close fails, so eof and bof read true afterwards.
    rows_.reset();
}

const runtime::MemberTable& Mediator::memberTable() const {
    using Self = Mediator;
    static const runtime::MemberTable table = runtime::Members<Self>()
        .property("Colln", [](Self& m) { return runtime::ObjectPtr(m.Colln()); })
        .method("MoveFirst", &Self::MoveFirst)
        .method("MoveNext", &Self::MoveNext)
        .method("MoveLast", &Self::MoveLast)
        .method("Clos", &Self::Clos)
        .property("EOF", &Self::eof)
        .method("CreateRecordset", &Self::CreateRecordset)
        .method("MovePrevious", &Self::MovePrevious)
        .property("BOF", &Self::bof);
    return table;
}

}  // namespace datacomp
