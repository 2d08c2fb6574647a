// The mail path as people run it, against `notmuch new` on the same maildir in the same run:
// `qm import mail` of the maildir, and `qm outlook deliver` + `process-mails` of it into an
// installation that knows the senders of half the mail. Each is the built qm in a process of its
// own, measured by its wall time, the bytes it wrote (its rusage's output blocks) and its peak
// resident memory. Usage: mail_path_bench [MAILS...] (default 1000 10000).
#include "bench/maildir_runs.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace bench;
namespace fs = std::filesystem;

void row(const std::string& work, const Run& qm, const Run& notmuch) {
    std::printf("| %-40s | %8.2f s %8.1f MB %6.1f MB | %8.2f s %8.1f MB | %6.2f |\n", work.c_str(), qm.seconds,
                qm.writtenMegabytes, qm.peakMegabytes, notmuch.seconds, notmuch.writtenMegabytes,
                qm.seconds / notmuch.seconds);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<long> sizes;
    for (int i = 1; i < argc; ++i) sizes.push_back(std::atol(argv[i]));
    if (sizes.empty()) sizes = {1000, 10000};
    if (std::system("command -v notmuch > /dev/null") != 0) {
        std::cerr << "mail_path_bench: notmuch is needed to compare with (scripts/bootstrap --bench installs it)\n";
        return 1;
    }
    const std::string qm = QM_BINARY;
    std::printf("| %-40s | %-33s | %-20s | %-6s |\n", "work", "qm: time, written, peak memory", "notmuch new",
                "ratio");
    std::printf("|%s|%s|%s|%s|\n", std::string(42, '-').c_str(), std::string(35, '-').c_str(),
                std::string(22, '-').c_str(), std::string(8, '-').c_str());
    std::optional<double> perMailAtFirst;
    for (long n : sizes) {
        std::string pattern = (fs::temp_directory_path() / "qm-mail-path-XXXXXX").string();
        const fs::path work = mkdtemp(pattern.data());
        const fs::path maildir = work / "maildir";
        const auto bytes = writeMaildir(maildir, n);
        warm(maildir);
        const Run notmuch = notmuchNew(work, maildir);
        fs::remove_all(maildir / ".notmuch");

        const fs::path importRoot = work / "import";
        measure({qm, "--root", importRoot.string(), "install"});
        const Run imported = measure({qm, "--root", importRoot.string(), "import", "mail", maildir.string()});
        row("qm import mail, " + std::to_string(n) + " mails", imported, notmuch);

        const fs::path sessionRoot = work / "session";
        if (installWithContacts(qm, sessionRoot, work)) {
            const Run passed = measure({qm, "--root", sessionRoot.string(), "outlook", "deliver", maildir.string(),
                                        "process-mails"});
            row("qm outlook deliver + process-mails, " + std::to_string(n), passed, notmuch);
            const double perMail = passed.seconds / static_cast<double>(n);
            if (!perMailAtFirst) perMailAtFirst = perMail;
            std::printf("  the maildir: %.1f MB; written by the import: %.2f times that; per mail of the pass: "
                        "%.2f ms (%.2f times the first size's)\n",
                        static_cast<double>(bytes) / 1e6, imported.writtenMegabytes * 1e6 / static_cast<double>(bytes),
                        perMail * 1000.0, perMail / *perMailAtFirst);
        }
        fs::remove_all(work);
    }
    return 0;
}
