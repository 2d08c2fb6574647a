#include "platform/runtime/object.h"

#include "platform/runtime/error.h"
#include "platform/runtime/variant.h"

namespace runtime {

Variant Object::getProperty(std::string_view) { raise(err::NotSupported); }

void Object::setProperty(std::string_view, const Variant&) { raise(err::NotSupported); }

Variant Object::invoke(std::string_view, std::vector<Variant>&) { raise(err::NotSupported); }

}  // namespace runtime
