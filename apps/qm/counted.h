#pragma once
// A number with its noun, as a person writes it: "1 mail", "3 mails".

#include <cstddef>
#include <string>

namespace qm {

inline std::string counted(std::size_t number, const char* one, const char* many) {
    return std::to_string(number) + " " + (number == 1 ? one : many);
}

}  // namespace qm
