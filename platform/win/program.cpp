#include "platform/win/program.h"

#include "platform/runtime/error.h"

#include <spawn.h>
#include <sys/wait.h>


extern char** environ;

namespace win {

namespace {
// Started programs are not waited for; those that have ended are reaped at the next start,
// so none lingers long as a zombie and nobody else's children are touched.
std::vector<pid_t>& started() {
    static std::vector<pid_t> pids;
    return pids;
}

void reapEndedPrograms() {
    std::erase_if(started(), [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
}
}  // namespace

int startProgram(const std::filesystem::path& program, const std::vector<std::string>& arguments) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(program, ec)) {
        runtime::raise(runtime::err::FileNotFound, "File not found: " + program.string());
    }
    reapEndedPrograms();
    std::vector<std::string> argv{program.string()};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    std::vector<char*> raw;
    for (auto& a : argv) raw.push_back(a.data());
    raw.push_back(nullptr);

    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, raw.data(), environ) != 0) {
        runtime::raise(runtime::err::FileNotFound, "Cannot run: " + program.string());
    }
    started().push_back(pid);
    return static_cast<int>(pid);
}

}  // namespace win
