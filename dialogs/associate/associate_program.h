#pragma once
// The program associate, as the add-in's "Associate Documents" starts it: one window Associate,
// one association per run. While the installation still awaits its first configuration the
// window is never shown; a notice says so and the program ends.

#include "dialogs/associate/file_store.h"

#include <optional>
#include <string>

namespace associate {

struct ProgramRun {
    std::optional<StoredFile> stored;
    std::string failure;  // why OK stored nothing, when storing failed
};

ProgramRun runProgram();

}  // namespace associate
