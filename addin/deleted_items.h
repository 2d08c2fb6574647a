#pragma once
// What the add-in deletes itself (an item it replaced or refused) goes from Deleted Items for good,
// without a question and without touching the rows the item's codes name.

#include "platform/outlook/forward.h"

namespace addin {

void deleteWithoutQuestion(outlook::Item& item);

}  // namespace addin
