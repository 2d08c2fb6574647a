#pragma once
// The one run-time error of the platform: a number, a description and a source.

#include <stdexcept>
#include <string>

namespace runtime {

// The error numbers the system names, raised where the original platform raised them.
namespace err {
inline constexpr int InvalidCall = 5;          // invalid procedure call or argument
inline constexpr int Overflow = 6;
inline constexpr int SubscriptOutOfRange = 9;
inline constexpr int DivisionByZero = 11;
inline constexpr int TypeMismatch = 13;
inline constexpr int BadFileNameOrNumber = 52;
inline constexpr int FileNotFound = 53;
inline constexpr int FileAlreadyOpen = 55;
inline constexpr int FileAlreadyExists = 58;
inline constexpr int PermissionDenied = 70;
inline constexpr int PathFileAccess = 75;
inline constexpr int PathNotFound = 76;
inline constexpr int ObjectNotSet = 91;
inline constexpr int InvalidUseOfNull = 94;
inline constexpr int InvalidFileFormat = 321;
inline constexpr int CannotCreateObject = 429;
inline constexpr int ObjectRequired = 424;
inline constexpr int NotSupported = 438;       // object doesn't support this property or method
inline constexpr int DuplicateKey = 457;
inline constexpr int ServerUnavailable = 462;
inline constexpr int NoCurrentRecord = 3021;
inline constexpr int ObjectInvalid = 3420;
inline constexpr int ItemInConflict = 4096;
// The window toolkit's, raised with the texts it gave them (ui::err::raise).
inline constexpr int ControlArrayElementMissing = 340;  // "Control array element doesn't exist"
inline constexpr int NotAnArray = 343;                  // "Object not an array"
inline constexpr int AlreadyLoaded = 360;               // "Object already loaded"
inline constexpr int CannotUnloadDesignControl = 362;   // "Can't unload controls created at design time"
inline constexpr int InvalidPropertyValue = 380;
inline constexpr int InvalidArrayIndex = 381;           // "Invalid property array index"
inline constexpr int ReadOnlyProperty = 383;            // "'Text' property is read-only"
inline constexpr int AlreadyShownModally = 400;         // "Form already displayed; can't show modally"
inline constexpr int ControlNotFound = 730;
inline constexpr int InvalidRow = 30009;                // the grid's own numbers
inline constexpr int InvalidCol = 30010;
inline constexpr int CannotRemoveLastRow = 30015;
inline constexpr int DialogCancelled = 32755;           // "Cancel was selected."
// The mail store's automation errors, negative as they reached the original's callers.
inline constexpr int UnknownProperty = -2147352567;   // a filter names a field the folder does not know
inline constexpr int OperationFailed = -2147467259;   // the store could not do it (an unreadable item)
inline constexpr int ObjectDisconnected = -2147417848;  // a deleted command bar or control was used
inline constexpr int AutomationTypeMismatch = -2147352571;  // the automation layer's type mismatch
inline constexpr int PropertyUnavailable = -1179385577;     // a property the store cannot give for this item
}  // namespace err

// The platform's own description of a numbered error ("Type mismatch"), or a generic text.
std::string errorDescription(int number);

class RuntimeError : public std::runtime_error {
public:
    RuntimeError(int number, std::string description, std::string source = {});
    explicit RuntimeError(int number);

    int number() const noexcept { return number_; }
    const std::string& description() const noexcept { return description_; }
    const std::string& source() const noexcept { return source_; }

private:
    int number_;
    std::string description_;
    std::string source_;
};

// Raises the error with its standard description when none is given.
[[noreturn]] void raise(int number, std::string description = {}, std::string source = {});

}  // namespace runtime
