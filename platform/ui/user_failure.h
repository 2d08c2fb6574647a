#pragma once
// When the one at the desktop cannot go on: a script that met something it did not expect, a
// question nobody can answer, a window left open. Deliberately not a run-time error, so the
// system's "pass over failing steps" never swallows it: it reaches the test or the command line.

#include <stdexcept>
#include <string>

namespace ui {

class UserFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The scripted user met something its script did not foresee.
class ScriptFailure : public UserFailure {
public:
    using UserFailure::UserFailure;
};

// The terminal user has no answer for a question and no terminal to ask on.
class NoAnswer : public UserFailure {
public:
    using UserFailure::UserFailure;
};

}  // namespace ui
