/*
 * Maps error numbers to the platform's standard texts and builds the RuntimeError that carries a
 * number, a description and a source. When an error is made without a description, the standard
 * text fills it, so description() and what() give the same text. raise is the one place that
 * throws it.
 */
#include "platform/runtime/error.h"
#include "platform/runtime/jet_errors.h"

#include <map>

namespace runtime {

// The table is built once, on the first call. Any number missing from it gets the generic text
// unless the caller passes one of its own. If two names shared a number, the map would keep only
// the first entry's text.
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
        {err::JetReserved, "Reserved error; there is no message for this error."},
        {err::InvalidArgument, "Invalid argument."},
        {err::UpdateWithoutAddNewOrEdit, "Update or CancelUpdate without AddNew or Edit."},
        {err::DuplicateValues,
         "The changes you requested to the table were not successful because they would create duplicate "
         "values in the index, primary key, or relationship."},
        {err::CouldNotFindFile, "Could not find file."},
        {err::DatabaseReadOnly, "Cannot update. Database or object is read-only."},
        {err::NotValidPassword, "Not a valid password."},
        {err::DiskOrNetworkError, "Disk or network error."},
        {err::OperationCanceled, "Operation canceled by user."},
        {err::TooFewParameters, "Too few parameters. Expected 1."},
        {err::CannotExecuteSelect, "Cannot execute a select query."},
        {err::UnknownNameInExpression, "The database engine does not recognize a name as a valid field name or expression."},
        {err::QueryExpressionSyntax, "Syntax error (missing operator) in query expression."},
        {err::ExpressionSyntax, "Syntax error (missing operator) in expression."},
        {err::InputTableNotFound, "The database engine cannot find the input table or query."},
        {err::AmbiguousField,
         "The specified field could refer to more than one table listed in the FROM clause of your SQL statement."},
        {err::UndefinedFunction, "Undefined function in expression."},
        {err::UnknownInsertField, "The INSERT INTO statement contains an unknown field name."},
        {err::InvalidSqlStatement, "Invalid SQL statement; expected 'DELETE', 'INSERT', 'PROCEDURE', 'SELECT', or 'UPDATE'."},
        {err::FromClauseSyntax, "Syntax error in FROM clause."},
        {err::InsertSyntax, "Syntax error in INSERT INTO statement."},
        {err::OrderBySyntax, "Syntax error in ORDER BY clause."},
        {err::SelectSyntax,
         "The SELECT statement includes a reserved word or an argument name that is misspelled or missing, or the "
         "punctuation is incorrect."},
        {err::CharactersAfterEnd, "Characters found after end of SQL statement."},
        {err::UpdateSyntax, "Syntax error in UPDATE statement."},
        {err::FieldTooSmall,
         "The field is too small to accept the amount of data you attempted to add. Try inserting or pasting less data."},
        {err::FieldCannotBeUpdated, "Field cannot be updated."},
        {err::RecordDeleted, "Record is deleted."},
        {err::DatabaseAlreadyExists, "Database already exists."},
        {err::CouldNotUpdateLocked, "Could not update; currently locked."},
        {err::ItemNotFoundInCollection, "Item not found in this collection."},
        {err::DdlSyntax, "Syntax error in CREATE TABLE statement."},
        {err::UnrecognizedDatabaseFormat, "Unrecognized database format."},
        {err::QueryTooComplex, "Query is too complex."},
        {err::ValueCountMismatch, "Number of query values and destination fields are not the same."},
        {err::DataTypeConversion, "Data type conversion error."},
        {err::DataTypeMismatchInCriteria, "Data type mismatch in criteria expression."},
    };
    auto it = texts.find(number);
    return it != texts.end() ? it->second : "Application-defined or object-defined error";
}

// An empty description always becomes the standard text, so a caller cannot give an error an empty
// description. The std::runtime_error base is built before the members, so it reads the
// description before description_ moves out of it.
RuntimeError::RuntimeError(int number, std::string description, std::string source)
    : std::runtime_error(description.empty() ? errorDescription(number) : description),
      number_(number),
      description_(description.empty() ? errorDescription(number) : std::move(description)),
      source_(std::move(source)) {}

// Delegates with an empty description and source, so the standard text applies.
RuntimeError::RuntimeError(int number) : RuntimeError(number, {}, {}) {}

// Throws by value. runStep catches it as const RuntimeError&.
void raise(int number, std::string description, std::string source) {
    throw RuntimeError(number, std::move(description), std::move(source));
}

}  // namespace runtime
