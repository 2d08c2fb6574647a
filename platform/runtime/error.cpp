#include "platform/runtime/error.h"

#include <map>

namespace runtime {

std::string errorDescription(int number) {
    static const std::map<int, std::string> texts = {
        {err::InvalidCall, "Invalid procedure call or argument"},
        {err::Overflow, "Overflow"},
        {err::SubscriptOutOfRange, "Subscript out of range"},
        {err::DivisionByZero, "Division by zero"},
        {err::TypeMismatch, "Type mismatch"},
        {err::BadFileNameOrNumber, "Bad file name or number"},
        {err::FileNotFound, "File not found"},
        {err::FileAlreadyOpen, "File already open"},
        {err::FileAlreadyExists, "File already exists"},
        {err::PermissionDenied, "Permission denied"},
        {err::PathFileAccess, "Path/File access error"},
        {err::PathNotFound, "Path not found"},
        {err::ObjectNotSet, "Object variable or With block variable not set"},
        {err::InvalidUseOfNull, "Invalid use of Null"},
        {err::CannotCreateObject, "ActiveX component can't create object"},
        {err::ObjectRequired, "Object required"},
        {err::NotSupported, "Object doesn't support this property or method"},
        {err::DuplicateKey, "This key is already associated with an element of this collection"},
        {err::ServerUnavailable, "The remote server machine does not exist or is unavailable"},
        {err::NoCurrentRecord, "No current record."},
        {err::ObjectInvalid, "Object invalid or no longer set."},
        {err::ItemInConflict, "The item has been changed by another user."},
    };
    auto it = texts.find(number);
    return it != texts.end() ? it->second : "Application-defined or object-defined error";
}

RuntimeError::RuntimeError(int number, std::string description, std::string source)
    : std::runtime_error(description.empty() ? errorDescription(number) : description),
      number_(number),
      description_(description.empty() ? errorDescription(number) : std::move(description)),
      source_(std::move(source)) {}

RuntimeError::RuntimeError(int number) : RuntimeError(number, {}, {}) {}

void raise(int number, std::string description, std::string source) {
    throw RuntimeError(number, std::move(description), std::move(source));
}

}  // namespace runtime
