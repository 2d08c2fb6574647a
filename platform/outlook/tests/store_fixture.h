#pragma once
// A store in a temporary installation, on a fixed day, in a day-first locale.

#include "platform/outlook/folder.h"
#include "platform/outlook/item.h"
#include "platform/outlook/items.h"
#include "platform/outlook/namespace.h"
#include "platform/runtime/datetime.h"
#include "platform/runtime/locale.h"
#include "platform/win/clock.h"
#include "testkit/temp_installation.h"

#include <gtest/gtest.h>

namespace outlook::testing {

class StoreTest : public ::testing::Test {
protected:
    // A second connection to the same file, as another process would open it.
    std::shared_ptr<Namespace> reopen() const { return Namespace::openProfile("Test"); }

    FolderPtr folder(DefaultFolder number) const { return ns->getDefaultFolder(number); }

    ItemPtr savedMail(std::string_view subject, bool unread = true, DefaultFolder in = DefaultFolder::Inbox) {
        ItemPtr mail = folder(in)->items()->add();
        mail->set("Subject", subject);
        mail->set("UnRead", unread);
        mail->save();
        return mail;
    }

    testkit::TempInstallation installation;
    win::ManualClock manualClock{runtime::makeDateTime(2001, 12, 31, 9, 30)};
    win::ScopedClock clock{manualClock};
    runtime::ScopedLocale locale{runtime::Locale{}};
    std::shared_ptr<Namespace> ns = Namespace::openProfile("Test");
};

}  // namespace outlook::testing
