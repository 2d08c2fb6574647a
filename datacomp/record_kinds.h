#pragma once
// The field properties of Accounts (45), Contacts (74) and Opportunities (13), each with the column
// it is filled from, and the requested names each writes otherwise in SQL.

#include "datacomp/record_sets.h"

namespace datacomp {

const RecordKind& accountKind();
const RecordKind& contactKind();
const RecordKind& opportunityKind();

}  // namespace datacomp
