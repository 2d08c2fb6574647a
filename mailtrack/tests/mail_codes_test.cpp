// Mail and attachment codes, the attachment row, and Token.
#include "mailtrack/tests/updt_mail_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace mailtrack {
namespace {

class MailCodes : public testing::UpdtMailTest {};

TEST_F(MailCodes, MailAndAttachmentCodesShareTheOneCounter) {
    // Mail and attachment codes draw 1001 and 1002 from one sequence.
    EXPECT_EQ(mail->NewSGCODE("MAIL"), "1001");
    EXPECT_EQ(mail->NewAttachmentID("Offer.doc"), "1002");
    // A second QMQuill with its own database connection continues at 1003, so the counter lives in
    // the database.
    common::QMQuill other(common::Component::MailAddin);
    ASSERT_TRUE(other.openDatabase());
    EXPECT_EQ(other.newUniqueCode(), "1003");
}

TEST_F(MailCodes, WithoutItsCounterRowTheGeneratorIssuesNoCode) {
    // Without the counter row both generators return an empty code.
    database->Execute("Delete * from QMCONTROL where TYPE = 'CODE'");
    EXPECT_EQ(mail->NewSGCODE("MAIL"), "");
    EXPECT_EQ(mail->NewAttachmentID("Offer.doc"), "");
    // A counter row whose CODE is Null makes the generator return "-1".
    database->Execute("insert into QMCONTROL (TYPE, CODE, [Value]) values ('CODE', Null, 'UNIQ')");
    EXPECT_EQ(mail->NewSGCODE("MAIL"), "-1");
}

TEST_F(MailCodes, TheAttachmentRowNamesTheMailAndBothFileNames) {
    // All values are given padded, and the row stores them trimmed, apostrophes intact.
    mail->sMailEntryID = " M'1 ";
    EXPECT_TRUE(mail->UpdateQmAttachment(" Pat's offer.doc ", "Pat's offer_1.doc ", " 1002"));
    auto row = database->CreateSnapshot("Select * from QMATTACHMENT");
    ASSERT_FALSE(row->Eof());
    EXPECT_EQ((*row)["EntryId"].Value(), runtime::Variant("M'1"));
    EXPECT_EQ((*row)["AttachmentId"].Value(), runtime::Variant("1002"));
    EXPECT_EQ((*row)["OldFileName"].Value(), runtime::Variant("Pat's offer.doc"));
    EXPECT_EQ((*row)["NewFileName"].Value(), runtime::Variant("Pat's offer_1.doc"));
    // FileSize is left Null.
    EXPECT_TRUE((*row)["FileSize"].Value().isNull());
}

TEST_F(MailCodes, AnAttachmentRowThatCannotBeAddedIsLogged) {
    mail->DisconnectFromMe();
    // Without a database the row cannot be added: the call returns false and logs a line with an
    // empty value field.
    EXPECT_FALSE(mail->UpdateQmAttachment("a.doc", "a.doc", "1002"));
    EXPECT_EQ(readFile(IsSynchroniserBuild ? "D:\\WY011231.LOG" : "D:\\QM011231.LOG"),
              "Error : Procedure : UpdateQmAttachment :  : 14:05:09\r\n");
}

// Token returns the text before the first occurrence of the search text and leaves the remainder
// after it in tmp.
TEST(Token, SplitsOffThePartBeforeTheSearchedText) {
    const struct {
        std::string tmp, search, token, rest;
    } cases[] = {
        {"a.doc*b.doc*", "*", "a.doc", "b.doc*"},
        {"a.doc", "*", "a.doc", ""},
        {"*b", "*", "", "b"},
        {"one::two", "::", "one", "two"},
        {"", "*", "", ""},
    };
    for (const auto& c : cases) {
        std::string tmp = c.tmp;
        EXPECT_EQ(UpdtMail::Token(tmp, c.search), c.token) << c.tmp;
        EXPECT_EQ(tmp, c.rest) << c.tmp;
    }
}

}  // namespace
}  // namespace mailtrack
