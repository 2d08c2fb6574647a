// A mailbox brought in as the README says, against `notmuch new` on the same mail in the same run:
// `qm import contacts` of the known contacts, `qm import mail` of the received and the sent mail,
// then `qm sync --yes` (the first start, which runs the synchroniser). Each is the built qm in a
// process of its own, measured by its wall time, bytes written and peak memory.
// Usage: sync_bench [MAILS...] (default 10000); a tenth as many sent mails go with each size.
#include "bench/maildir_runs.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace bench;
namespace fs = std::filesystem;

// The known contacts as the person's address book.
void writeContacts(const fs::path& file) {
    std::ofstream out(file, std::ios::binary);
    for (long i = 0; i < KnownContacts; ++i) {
        out << "BEGIN:VCARD\nVERSION:3.0\nN:Contact" << i << ";Known;;;\nFN:Known Contact" << i << "\nORG:Customer "
            << i / 4 << "\nEMAIL;TYPE=INTERNET:" << contactAddress(i) << "\nEND:VCARD\n";
    }
}

// n mails the person sent, each to a known contact.
void writeSent(const fs::path& maildir, long n) {
    for (const char* part : {"new", "cur", "tmp"}) fs::create_directories(maildir / part);
    const std::string paragraph(7000, 'y');
    for (long i = 0; i < n; ++i) {
        std::ofstream(maildir / "cur" / (std::to_string(i) + ".sent:2,S"), std::ios::binary)
            << "From: Sales <sales@quillmark.example>\nTo: " << contactAddress(i % KnownContacts)
            << "\nSubject: Reply number " << i << "\nMessage-ID: <sent" << i
            << "@bench.example>\nDate: Tue, 25 Dec 2001 10:00:00 +0000\nContent-Type: text/plain\n\n" << paragraph << "\n";
    }
}

struct Total {
    double seconds = 0, written = 0, peak = 0;
    bool ok = true;
    void add(const Run& run) {
        seconds += run.seconds;
        written += run.writtenMegabytes;
        peak = std::max(peak, run.peakMegabytes);
        ok = ok && run.ok;
    }
};

}  // namespace

int main(int argc, char** argv) {
    std::vector<long> sizes;
    for (int i = 1; i < argc; ++i) sizes.push_back(std::atol(argv[i]));
    if (sizes.empty()) sizes = {10000};
    if (std::system("command -v notmuch > /dev/null") != 0) {
        std::cerr << "sync_bench: notmuch is needed to compare with (scripts/bootstrap --bench installs it)\n";
        return 1;
    }
    const std::string qm = QM_BINARY;
    std::printf("| %-12s | %-10s | %-10s | %-10s | %-10s | %-14s | %-6s |\n", "mails", "import", "sync",
                "qm total", "peak", "notmuch new", "ratio");
    std::optional<double> perMailAtFirst;
    for (long n : sizes) {
        std::string pattern = (fs::temp_directory_path() / "qm-sync-XXXXXX").string();
        const fs::path work = mkdtemp(pattern.data());
        const fs::path mail = work / "mail";
        writeMaildir(mail / "inbox", n);
        writeSent(mail / "sent", n / 10);
        warm(mail);
        const Run notmuch = notmuchNew(work, mail);
        fs::remove_all(mail / ".notmuch");

        const fs::path root = work / "root";
        writeContacts(work / "contacts.vcf");
        measure({qm, "--root", root.string(), "install"});
        Total imported;
        imported.add(measure({qm, "--root", root.string(), "import", "contacts", (work / "contacts.vcf").string()}));
        imported.add(measure({qm, "--root", root.string(), "import", "mail", (mail / "inbox").string()}));
        imported.add(
            measure({qm, "--root", root.string(), "import", "mail", (mail / "sent").string(), "--folder", "Sent Items"}));
        const Run synced = measure({qm, "--root", root.string(), "sync", "--yes", "--no-backup"});
        const double total = imported.seconds + synced.seconds;
        std::printf("| %5ld + %-4ld | %8.2f s | %8.2f s | %8.2f s | %7.1f MB | %12.2f s | %6.2f |\n", n, n / 10,
                    imported.seconds, synced.seconds, total, std::max(imported.peak, synced.peakMegabytes),
                    notmuch.seconds, total / notmuch.seconds);
        const double perMail = synced.seconds / static_cast<double>(n + n / 10);
        if (!perMailAtFirst) perMailAtFirst = perMail;
        std::printf("  sync per mail: %.3f ms (%.2f times the first size's); written: import %.1f MB, sync %.1f MB%s\n",
                    perMail * 1000.0, perMail / *perMailAtFirst, imported.written, synced.writtenMegabytes,
                    imported.ok && synced.ok ? "" : "; a step FAILED");
        fs::remove_all(work);
    }
    return 0;
}
