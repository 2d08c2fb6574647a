#pragma once
// Starting another program, as the platform's Shell did: it runs on its own and is not waited for.

#include <filesystem>
#include <string>
#include <vector>

namespace win {

// Starts the program with the arguments, each passed as it stands (no shell reads them).
// Returns the process id; a program that cannot be found or run raises 53.
int startProgram(const std::filesystem::path& program, const std::vector<std::string>& arguments = {});

}  // namespace win
