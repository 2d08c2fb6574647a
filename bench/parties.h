#pragma once
// The addresses of the benchmarks' known contacts and accounts: contact i and account i, their
// domains spread over 97 customers.

#include <string>

namespace bench {

inline std::string contactAddress(long i) {
    return "contact" + std::to_string(i) + "@customer" + std::to_string(i % 97) + ".com";
}
inline std::string accountAddress(long i) {
    return "office" + std::to_string(i) + "@customer" + std::to_string(i % 97) + ".com";
}

}  // namespace bench
