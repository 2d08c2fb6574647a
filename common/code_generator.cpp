#include "common/code_generator.h"

#include "platform/runtime/convert.h"
#include "platform/runtime/error.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace common {

std::string newUniqueCode(dao::Database* database) {
    if (database == nullptr) return NoCode;
    std::string code;
    const auto draw = [&] {
        auto counter = database->CreateDynaset("Select * From QMCONTROL where TYPE = 'CODE' and Value = 'UNIQ'");
        if (counter->Eof()) {
            code = NoCodeRow;
            return;
        }
        const runtime::Variant last = counter->Fields()["Code"].Value();
        if (last.isNull()) {
            code = NoCode;
            return;
        }
        // The counter is a 32-bit integer; going past its end is an overflow, not a wrap.
        const std::int64_t next = runtime::toLong(last) + 1;
        if (next > std::numeric_limits<std::int32_t>::max()) runtime::raise(runtime::err::Overflow);
        counter->Edit();
        counter->Fields()["Code"] = std::to_string(next);
        counter->Update();
        counter->Close();
        code = std::to_string(next);
    };
    try {
        // Inside a step the draw joins it: its one write is its last act, so a draw that fails has
        // nothing of its own to undo, and a savepoint would only copy the counter's page.
        if (database->InIndivisibleStep()) {
            draw();
        } else {
            database->RunIndivisibly(draw);
        }
    } catch (const runtime::RuntimeError&) {
        return NoCode;
    }
    return code;
}

bool isCode(const std::string& code) {
    return !code.empty() && std::all_of(code.begin(), code.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace common
