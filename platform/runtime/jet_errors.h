#pragma once
// The desktop database engine's error numbers (Jet 3.x through DAO), as the system's callers saw
// them. platform/dao raises them; errorDescription() knows their standard texts.

namespace runtime::err {

inline constexpr int JetReserved = 3000;                // an engine failure with no number of its own
inline constexpr int InvalidArgument = 3001;
inline constexpr int TableAlreadyExists = 3010;            // raised with the table's name in its text
inline constexpr int UpdateWithoutAddNewOrEdit = 3020;  // Update or CancelUpdate without AddNew or Edit
inline constexpr int DuplicateValues = 3022;            // would create duplicate values in an index
inline constexpr int CouldNotFindFile = 3024;
inline constexpr int DatabaseReadOnly = 3027;           // cannot update: database or object is read-only
inline constexpr int NotValidPassword = 3031;
inline constexpr int DiskOrNetworkError = 3043;
inline constexpr int OperationCanceled = 3059;          // a running statement stopped on request
inline constexpr int TooFewParameters = 3061;           // an unknown name in a query
inline constexpr int CannotExecuteSelect = 3065;
inline constexpr int UnknownNameInExpression = 3070;    // an unknown field in FindFirst criteria
inline constexpr int QueryExpressionSyntax = 3075;      // syntax error (missing operator) in query expression
inline constexpr int ExpressionSyntax = 3077;           // syntax error in a FindFirst criteria expression
inline constexpr int InputTableNotFound = 3078;         // cannot find the input table or query
inline constexpr int AmbiguousField = 3079;
inline constexpr int UndefinedFunction = 3085;
inline constexpr int UnknownInsertField = 3127;
inline constexpr int InvalidSqlStatement = 3129;        // expected DELETE, INSERT, PROCEDURE, SELECT or UPDATE
inline constexpr int FromClauseSyntax = 3131;
inline constexpr int InsertSyntax = 3134;
inline constexpr int OrderBySyntax = 3138;
inline constexpr int SelectSyntax = 3141;
inline constexpr int CharactersAfterEnd = 3142;
inline constexpr int UpdateSyntax = 3144;
inline constexpr int FieldTooSmall = 3163;
inline constexpr int FieldCannotBeUpdated = 3164;
inline constexpr int RecordDeleted = 3167;
inline constexpr int DatabaseAlreadyExists = 3204;
inline constexpr int CouldNotUpdateLocked = 3218;
inline constexpr int ItemNotFoundInCollection = 3265;
inline constexpr int DdlSyntax = 3290;                  // syntax error in CREATE TABLE (also CREATE INDEX here)
inline constexpr int UnrecognizedDatabaseFormat = 3343;
inline constexpr int QueryTooComplex = 3360;            // nested deeper than the engine parses
inline constexpr int IndexAlreadyExists = 3375;            // raised with the index's name in its text
inline constexpr int ValueCountMismatch = 3346;         // number of query values and destination fields differ
inline constexpr int DataTypeConversion = 3421;
inline constexpr int DataTypeMismatchInCriteria = 3464;

}  // namespace runtime::err
