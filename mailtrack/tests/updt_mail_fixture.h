#pragma once
// An installed database and a connected UpdtMail of the build under test, on 31 December 2001.

#include "common/tests/foundation_fixture.h"
#include "mailtrack/updt_mail.h"

#include <memory>

namespace mailtrack::testing {

class UpdtMailTest : public common::testing::FoundationTest {
protected:
    void SetUp() override {
        install();
        mail = std::make_unique<UpdtMail>();
        mail->ConnectToMe();
        mail->InitPublicProps();
        mail->OpenRecset();
        database = mail->quill().database();
        ASSERT_NE(database, nullptr);
    }
    void TearDown() override {
        if (mail) mail->DisconnectFromMe();
    }

    std::unique_ptr<UpdtMail> mail;
    dao::DatabasePtr database;
};

}  // namespace mailtrack::testing
