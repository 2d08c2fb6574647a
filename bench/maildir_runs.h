#pragma once
// What the benchmarks of the built qm share: a program run in a process of its own and what it
// cost (wall time, bytes written, peak memory), the generated maildir with its known contacts,
// `notmuch new` over the same mail, and an installation that knows those contacts.

#include "bench/parties.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace bench {

namespace fs = std::filesystem;

inline constexpr long KnownContacts = 2000;

struct Run {
    double seconds = 0;
    double writtenMegabytes = 0;
    double peakMegabytes = 0;
    bool ok = false;
};

// The program in a process of its own, its output thrown away; what it cost.
inline Run measure(const std::vector<std::string>& words, const std::vector<std::string>& environment = {}) {
    std::fflush(stdout);  // else the child would print what this process has not yet
    const auto started = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        for (const auto& setting : environment) putenv(const_cast<char*>(setting.c_str()));
        if (!std::freopen("/dev/null", "w", stdout) || !std::freopen("/dev/null", "r", stdin)) _exit(126);
        std::vector<char*> argv;
        for (const auto& word : words) argv.push_back(const_cast<char*>(word.c_str()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    Run run;
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    run.writtenMegabytes = static_cast<double>(usage.ru_oublock) * 512.0 / 1e6;
    run.peakMegabytes = static_cast<double>(usage.ru_maxrss) / 1024.0;
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (!run.ok) std::cerr << "bench: " << words[0] << " " << words[1] << "... failed\n";
    return run;
}


// A maildir of n mails of about 8 KB: one in ten with an attachment, half from known contacts.
inline std::uintmax_t writeMaildir(const fs::path& maildir, long n) {
    for (const char* part : {"new", "cur", "tmp"}) fs::create_directories(maildir / part);
    const std::string paragraph(7000, 'x');
    std::uintmax_t bytes = 0;
    for (long i = 0; i < n; ++i) {
        const std::string from = i % 2 == 0 ? contactAddress(i / 2 % KnownContacts) : "stranger" + std::to_string(i) + "@elsewhere.org";
        std::string text = "From: Sender " + std::to_string(i) + " <" + from + ">\nTo: sales@quillmark.example\n"
                           "Subject: Mail number " + std::to_string(i) + "\nMessage-ID: <" + std::to_string(i) +
                           "@bench.example>\nDate: Mon, 24 Dec 2001 10:00:00 +0000\nMIME-Version: 1.0\n";
        if (i % 10 == 0) {
            text += "Content-Type: multipart/mixed; boundary=b\n\n--b\nContent-Type: text/plain\n\n" + paragraph +
                    "\n--b\nContent-Type: application/octet-stream\nContent-Disposition: attachment; filename=\"offer" +
                    std::to_string(i) + ".txt\"\n\n" + paragraph + "\n--b--\n";
        } else {
            text += "Content-Type: text/plain\n\n" + paragraph + "\n";
        }
        std::ofstream(maildir / "new" / (std::to_string(i) + ".bench"), std::ios::binary) << text;
        bytes += text.size();
    }
    return bytes;
}

// Every file read once, so that no run pays for the disk and another not.
inline void warm(const fs::path& folder) {
    std::vector<char> buffer(1 << 16);
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        while (in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()))) {
        }
    }
}

inline Run notmuchNew(const fs::path& work, const fs::path& maildir) {
    const fs::path config = work / "notmuch-config";
    std::ofstream(config) << "[database]\npath=" << maildir.string()
                          << "\n[user]\nname=Bench\nprimary_email=bench@example.com\n[new]\ntags=unread;inbox;\n";
    return measure({"notmuch", "new", "--quiet"}, {"NOTMUCH_CONFIG=" + config.string()});
}

// An installation after its first start, with the contacts half the mail comes from.
inline bool installWithContacts(const std::string& qm, const fs::path& root, const fs::path& work) {
    if (!measure({qm, "--root", root.string(), "install"}).ok) return false;
    if (!measure({qm, "--root", root.string(), "outlook", "--yes"}).ok) return false;
    const fs::path inserts = work / "contacts.sql";
    std::ofstream out(inserts);
    for (long i = 0; i < KnownContacts; ++i) {
        out << "insert into QMCONTACT (ContactId, Contact, FullName, AccountId, Account, IsSynchronised, [E-Mail]) "
               "values ('" << 10000 + i << "', 'Contact " << i << "', 'Contact " << i << "', '" << 10000 + i / 4
            << "', 'Customer " << i / 4 << "', '1', '" << contactAddress(i) << "')\n";
    }
    out.close();
    return measure({qm, "--root", root.string(), "sql", "-f", inserts.string()}).ok;
}

}  // namespace bench
