#pragma once
// The custom pages that belong to an item: an item made from a template carries the template's
// pages, and keeps them when it is saved, so the item opened again (in any session) shows them.

#include "platform/outlook/forward.h"
#include "platform/outlook/session/form_template.h"

namespace outlook {

// The item's pages; an item without custom pages gives an empty definition.
FormDefinition formOf(const Item& item);
// Gives the item these pages. An unsaved item keeps them in this process and stores them with
// its first save; a saved one stores them at once.
void setFormOf(const ItemPtr& item, const FormDefinition& form);

}  // namespace outlook
