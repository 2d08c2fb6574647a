/*
 * Writes an mbox file of generated mails into a fresh temporary installation, then opens the Bench
 * profile there. Mailbox owns the temporary folder and the namespace. The destructor releases the
 * namespace before it deletes the folder.
 */
#pragma once
// A scratch installation whose store sits beside a generated mbox: n mails from 50 senders, each
// with its Message-ID, every tenth with an attachment; when asked, a third of them marked read.

#include "platform/outlook/folder.h"
#include "platform/outlook/namespace.h"
#include "platform/win/installation.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>

namespace bench {

inline void writeMailbox(const std::filesystem::path& file, long n, bool someRead) {
    std::ofstream out(file, std::ios::binary);
    for (long i = 0; i < n; ++i) {
        // Mails are spread over 50 senders by i % 50. The Date minutes and seconds come from i
        // without zero padding, e.g. mail 125 gets 10:2:5.
        out << "From sender" << i % 50 << "@example.com Mon Dec 24 10:00:00 2001\n"
            << "From: Sender " << i % 50 << " <sender" << i % 50 << "@example.com>\n"
            << "To: Me <me@example.org>\n"
            << "Subject: Mail " << i << "\n"
            << "Message-ID: <" << i << "@bench.example.com>\n"
            << "Date: Mon, 24 Dec 2001 10:" << (i / 60) % 60 << ":" << i % 60 << " +0000\n"
            << (someRead && i % 3 == 0 ? "Status: RO\n" : "") << "MIME-Version: 1.0\n";
        // Every tenth mail, starting with mail 0, is multipart with a small base64 attachment
        // named offer<i>.doc. The rest are two-line plain text.
        if (i % 10 == 0) {
            out << "Content-Type: multipart/mixed; boundary=b\n\n--b\nContent-Type: text/plain\n\nBody of mail " << i
                << "\n--b\nContent-Type: application/octet-stream\nContent-Disposition: attachment; filename=\"offer"
                << i << ".doc\"\nContent-Transfer-Encoding: base64\n\nT2ZmZXIgZG9jdW1lbnQ=\n--b--\n\n";
        } else {
            out << "Content-Type: text/plain\n\nBody of mail " << i << "\nSecond line of the text.\n\n";
        }
    }
}

class Mailbox {
public:
    Mailbox(long n, bool someRead) {
        std::string pattern = (std::filesystem::temp_directory_path() / "qm-bench-XXXXXX").string();
        // mkdtemp rewrites the XXXXXX in place, which is why the pattern is a mutable std::string.
        root_ = mkdtemp(pattern.data());
        win::setInstallation(win::Installation(root_));
        mbox_ = root_ / "generated.mbox";
        writeMailbox(mbox_, n, someRead);
        ns = outlook::Namespace::openProfile("Bench");
    }
    ~Mailbox() {
        // The namespace is reset first, so the folder is removed only after it is gone.
        ns.reset();
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    Mailbox(const Mailbox&) = delete;
    Mailbox& operator=(const Mailbox&) = delete;

    // Each call asks the namespace afresh for the default Inbox.
    outlook::FolderPtr inbox() const { return ns->getDefaultFolder(outlook::DefaultFolder::Inbox); }
    const std::filesystem::path& mbox() const { return mbox_; }

    std::shared_ptr<outlook::Namespace> ns;

private:
    std::filesystem::path root_, mbox_;
};

}  // namespace bench
