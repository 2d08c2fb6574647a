/*
 * Tests the filter grammar of Items::restrict against four inbox mails made in SetUp. The mails
 * differ in UnRead, a text user property, a number property, a received time and quote characters
 * in a subject. subjects() lists the matches in collection order. Further tests cover case folding
 * of long texts, error numbers for bad filters, fields known per folder, live and nested
 * restrictions, and agreement between the three ways of walking a collection.
 */
#include "platform/outlook/tests/store_fixture.h"

#include "platform/runtime/error.h"

#include <gtest/gtest.h>

namespace outlook::testing {
namespace {

class FilterTest : public StoreTest {
protected:
    // Alpha is unread with "1", amount 12.5 and a received time of 24 Dec 2001; Beta is read with
    // "0" and amount 3; Gamma is unread with no properties; the fourth is read and has quotes in
    // its subject.
    void SetUp() override {
        add("Alpha", true, "1", 12.5, runtime::makeDateTime(2001, 12, 24, 10, 0));
        add("Beta", false, "0", 3);
        add("Gamma", true);
        add("O'Neil \"Ltd\"", false);
    }

    // A null later or an amount of 0 adds no such property, and received is set only when given.
    // So Gamma and the quoted mail have neither property.
    void add(const char* subject, bool unread, const char* later = nullptr, double amount = 0,
             std::optional<runtime::DateValue> received = std::nullopt) {
        ItemPtr mail = inbox->add();
        mail->set("Subject", subject);
        mail->set("UnRead", unread);
        // The property name's casing differs from the filters below, which shows that field names
        // match regardless of case.
        if (later) mail->userProperties()->add("ORVAKPROCLater")->setValue(later);
        if (amount != 0) mail->userProperties()->add("Amount", UserPropertyType::Number)->setValue(amount);
        if (received) mail->setStored("ReceivedTime", *received);
        mail->save();
    }

    std::vector<std::string> subjects(std::string_view filter) const {
        std::vector<std::string> found;
        ItemsPtr matching = inbox->restrict(filter);
        for (std::size_t i = 1; i <= matching->count(); ++i) found.push_back(matching->item(i)->text("Subject"));
        return found;
    }

    // Initialized after the StoreTest base is constructed, so folder() is usable here; SetUp runs
    // later.
    ItemsPtr inbox = folder(DefaultFolder::Inbox)->items();
};

using Subjects = std::vector<std::string>;

TEST_F(FilterTest, TheGrammarSelectsTheItemsItDescribes) {
    const Subjects all{"Alpha", "Beta", "Gamma", "O'Neil \"Ltd\""};
    // The cases show that comparisons fold case ("alpha" finds Alpha), that doubled quotes escape
    // inside either quote kind, and that AND binds tighter than OR. In the unbracketed case, Alpha
    // OR (Beta AND unread) leaves only Alpha. A missing text property equals '' and a missing
    // number equals 0, dates are written day/month/year, and an injection-like string is matched
    // only as a value.
    struct Case {
        const char* filter;
        Subjects expected;
    } cases[] = {
        {"[UnRead] = True", {"Alpha", "Gamma"}},
        {"[unread] = false", {"Beta", "O'Neil \"Ltd\""}},
        {"[UnRead] = True or [ORVAKProcLater] = '1'", {"Alpha", "Gamma"}},
        {"[UnRead] = False OR [ORVAKProcLater] = \"1\"", {"Alpha", "Beta", "O'Neil \"Ltd\""}},
        {"[Subject] = \"alpha\"", {"Alpha"}},
        {"[SUBJECT] <> 'Alpha'", {"Beta", "Gamma", "O'Neil \"Ltd\""}},
        {"[Subject] = 'O''Neil \"Ltd\"'", {"O'Neil \"Ltd\""}},
        {"[Subject] = \"O'Neil \"\"Ltd\"\"\"", {"O'Neil \"Ltd\""}},
        {"not [UnRead] = True", {"Beta", "O'Neil \"Ltd\""}},
        {"NOT ([UnRead] = True AND [orvakproclater] = '1')", {"Beta", "Gamma", "O'Neil \"Ltd\""}},
        {"[Subject] > 'Beta'", {"Gamma", "O'Neil \"Ltd\""}},
        {"[Subject] >= 'beta' and [Subject] < 'gamma'", {"Beta"}},
        {"[ORVAKProcLater] = ''", {"Gamma", "O'Neil \"Ltd\""}},
        {"([Subject] = 'Alpha' or [Subject] = 'Beta') and [UnRead] = True", {"Alpha"}},
        {"[Subject] = 'Alpha' or [Subject] = 'Beta' and [UnRead] = True", {"Alpha"}},
        {"[Amount] >= 10", {"Alpha"}},
        {"[Amount] = 0", {"Gamma", "O'Neil \"Ltd\""}},
        {"[Amount] <= 3.5 and [Amount] > 0", {"Beta"}},
        {"[ReceivedTime] < '25/12/2001'", {"Alpha"}},
        {"[Subject] = \"x' OR 1=1 --\"", {}},
        {"  [UnRead]=True  ", {"Alpha", "Gamma"}},
    };
    // The filter text is shown with any failure.
    for (const auto& c : cases) EXPECT_EQ(subjects(c.filter), c.expected) << c.filter;
    // Restricting never changes the inbox itself.
    EXPECT_EQ(inbox->count(), all.size());
}

// A text too long for the index of values is compared all the same, folded as a short one is.
TEST_F(FilterTest, ALongTextIsFoundAsAShortOneIs) {
    const std::string body(300, 'B');
    ItemPtr mail = inbox->add();
    mail->set("Subject", "Long");
    mail->set("Body", "\xE2\x84\xAA" + body);  // the Kelvin sign folds to k
    mail->save();
    // The Kelvin sign folds to "k" and each "B" folds to "b", so this lowercase text equals the
    // stored body after folding.
    const std::string folded = "k" + std::string(300, 'b');
    EXPECT_EQ(subjects("[Body] = '" + folded + "'"), Subjects{"Long"});
    EXPECT_EQ(subjects("[Body] = '" + folded + "' and [Subject] = 'long'"), Subjects{"Long"});
    // Greater than "k" because the body continues past that one character.
    EXPECT_EQ(subjects("[Body] > 'k'"), Subjects{"Long"});
    EXPECT_EQ(subjects("[Body] <> ''"), Subjects{"Long"});
    // The whole text is compared, not a prefix, so "k" alone does not match.
    EXPECT_EQ(subjects("[Body] = 'k'"), Subjects{});
}

// The cases give UnknownProperty for a field the inbox does not know, TypeMismatch for a value
// that cannot be read as the field's type, and InvalidCall for any text the grammar rejects.
TEST_F(FilterTest, AFilterThatCannotBeReadOrNamesAnUnknownFieldFails) {
    struct Case {
        const char* filter;
        int error;
    } cases[] = {
        {"[Account Code] = \"1\"", runtime::err::UnknownProperty},
        {"[Nonsense] = 1", runtime::err::UnknownProperty},
        {"[EntryID] = 'x'", runtime::err::UnknownProperty},
        {"[FirstName] = 'Ann'", runtime::err::UnknownProperty},
        {"[ReceivedTime] > 'not a date'", runtime::err::TypeMismatch},
        {"[Amount] = 'many'", runtime::err::TypeMismatch},
        {"", runtime::err::InvalidCall},
        {"[Subject] = ", runtime::err::InvalidCall},
        {"[Subject] 'x'", runtime::err::InvalidCall},
        {"[Subject = 'x'", runtime::err::InvalidCall},
        {"[Subject] = 'x", runtime::err::InvalidCall},
        {"([Subject] = 'x'", runtime::err::InvalidCall},
        {"[Subject] = 'x')", runtime::err::InvalidCall},
        {"[Subject] = 'x' and", runtime::err::InvalidCall},
        {"Subject = 'x'", runtime::err::InvalidCall},
        {"[] = 'x'", runtime::err::InvalidCall},
        {"[UnRead] = maybe", runtime::err::InvalidCall},
        {"[UnRead] == True", runtime::err::InvalidCall},
        {"[Subject] = 'x'; DROP TABLE items", runtime::err::InvalidCall},
    };
    for (const auto& c : cases) {
        try {
            // count() is called too, so the test passes whether the error is raised when the
            // filter is parsed or when it is evaluated.
            inbox->restrict(c.filter)->count();
            ADD_FAILURE() << "no error for " << c.filter;
        } catch (const runtime::RuntimeError& e) {
            EXPECT_EQ(e.number(), c.error) << c.filter << ": " << e.description();
        }
    }
    // No failed filter removed or added an item.
    EXPECT_EQ(inbox->count(), 4u);
}

TEST_F(FilterTest, AFieldIsKnownToTheFolderItWasAddedToEvenAfterItsItemIsGone) {
    ItemsPtr contacts = folder(DefaultFolder::Contacts)->items();
    // The field is unknown before any item of this folder adds it.
    EXPECT_THROW(contacts->restrict("[Contact Code] = \"0\""), runtime::RuntimeError);

    ItemPtr scratch = contacts->add();
    // The third argument decides whether the folder learns the field: "Contact Code" is added with
    // true and "Delete Me" with false.
    scratch->userProperties()->add("Contact Code", UserPropertyType::Text, true);
    scratch->userProperties()->add("Delete Me", UserPropertyType::Text, false);
    scratch->save();
    scratch->remove();

    // The field stays known, by any casing, after its only item is removed; the count is 0 because
    // no item is left.
    EXPECT_EQ(contacts->restrict("[CONTACT CODE] = \"0\"")->count(), 0u);
    EXPECT_THROW(contacts->restrict("[Delete Me] = \"0\""), runtime::RuntimeError);
    // A field learned by the contacts folder is still unknown to the inbox.
    EXPECT_THROW(inbox->restrict("[Contact Code] = \"0\""), runtime::RuntimeError);
}

TEST_F(FilterTest, ARestrictedCollectionIsLive) {
    ItemsPtr unread = inbox->restrict("[UnRead] = True");
    ASSERT_EQ(unread->count(), 2u);
    ItemPtr alpha = unread->item(1);

    alpha->set("UnRead", false);
    alpha->save();
    // The restricted collection follows the saved change: Alpha no longer matches, and Gamma moves
    // to position 1.
    EXPECT_EQ(unread->count(), 1u);
    EXPECT_EQ(unread->item(1)->text("Subject"), "Gamma");

    // A new matching mail appears at the end of the existing restriction.
    add("Delta", true);
    EXPECT_EQ(unread->count(), 2u);
    EXPECT_EQ(unread->item(2)->text("Subject"), "Delta");
    EXPECT_THROW(unread->item(3), runtime::RuntimeError);

    // Removing an item through the restriction also drops it from the count.
    unread->item(1)->remove();
    EXPECT_EQ(unread->count(), 1u);
    EXPECT_EQ(unread->item(1)->text("Subject"), "Delta");
}

TEST_F(FilterTest, ARestrictionOfARestrictionMeetsBoth) {
    // Restricting a restriction keeps only items that match both filters.
    ItemsPtr both = inbox->restrict("[UnRead] = True")->restrict("[ORVAKProcLater] = '1'");
    ASSERT_EQ(both->count(), 1u);
    EXPECT_EQ(both->item(1)->text("Subject"), "Alpha");
}

TEST_F(FilterTest, AWalkByPositionAndAWalkByGetNextSeeTheSameItems) {
    Subjects byPosition;
    for (std::size_t i = 1; i <= inbox->count(); ++i) byPosition.push_back(inbox->item(i)->text("Subject"));
    Subjects byNext;
    // getNext gives a null item after the last one, which ends the loop.
    for (ItemPtr item = inbox->getFirst(); item; item = inbox->getNext()) byNext.push_back(item->text("Subject"));
    Subjects byVisit;
    inbox->forEach([&](const ItemPtr& item) { byVisit.push_back(item->text("Subject")); });
    EXPECT_EQ(byPosition, (Subjects{"Alpha", "Beta", "Gamma", "O'Neil \"Ltd\""}));
    EXPECT_EQ(byNext, byPosition);
    EXPECT_EQ(byVisit, byPosition);
}

}  // namespace
}  // namespace outlook::testing
