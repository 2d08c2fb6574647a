#pragma once
// A client world that mail comes to: a received mail stored or delivered in the Inbox, and the
// mail read again so that every pass meets only what came after.

#include "bench/client_world.h"
#include "bench/parties.h"
#include "platform/outlook/folder.h"
#include "platform/outlook/item.h"
#include "platform/outlook/items.h"
#include "platform/outlook/namespace.h"
#include "platform/outlook/recipients.h"
#include "platform/runtime/datetime.h"

#include <benchmark/benchmark.h>

#include <string>

namespace bench {

class MailWorld : public ClientWorld {
public:
    using ClientWorld::ClientWorld;

    outlook::FolderPtr inbox() const { return user->store()->getDefaultFolder(outlook::DefaultFolder::Inbox); }

    // A received mail from the address, unread in the Inbox. Delivered, it raises NewMail and the
    // arrival pass marks it; stored, it waits unmarked, as a batch that came while the client was
    // closed.
    void receive(const std::string& address, long i, bool deliver = true) {
        auto mail = inbox()->items()->add(outlook::ItemType::Mail);
        mail->setStored("SenderName", "Person " + std::to_string(i));
        mail->setStored("SenderEmailAddress", address);
        mail->setStored("SenderEmailType", "SMTP");
        mail->setStored("Sent", true);
        mail->setStored("UnRead", true);
        mail->setStored("ReceivedTime", runtime::makeDateTime(2001, 12, 24, 10, 0));
        mail->set("Subject", "Question " + std::to_string(i));
        mail->save();
        if (deliver) user->deliver(mail);
    }

    // Marks the recorded mail read, so every pass meets exactly one new mail.
    void readAll() {
        const auto unread = inbox()->items()->restrict("[UnRead] = True");
        for (std::size_t i = unread->count(); i >= 1; --i) {
            auto mail = unread->item(i);
            mail->set("UnRead", false);
            mail->save();
        }
    }
};

// The time of the person's Process Mails over one new mail from a known contact of the n.
inline void timePassOfOneMail(benchmark::State& state, MailWorld& w, long n) {
    long i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        w.receive(contactAddress(i * 7919 % n), i);
        ++i;
        w.user->wait();
        state.ResumeTiming();
        w.user->click("Process Mails");
        state.PauseTiming();
        w.readAll();
        state.ResumeTiming();
    }
}

// The time of sending one mail to a known contact of the n and a stranger.
inline void timeSendOfOneMail(benchmark::State& state, MailWorld& w, long n) {
    long i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto mail = w.user->store()->createItem(outlook::ItemType::Mail);
        mail->recipients()->add(contactAddress(i * 7919 % n), outlook::RecipientType::To);
        mail->recipients()->add("stranger" + std::to_string(i) + "@nowhere.org", outlook::RecipientType::CC);
        mail->set("Subject", "Offer " + std::to_string(i++));
        state.ResumeTiming();
        if (!w.user->send(mail)) state.SkipWithError("the mail was not sent");
    }
}

}  // namespace bench
