/*
 * Tests ComboBox and ListBox: adding entries at the end or at an index, the selected index, the
 * text it gives, and the events raised. A dropdown-list combo accepts only texts that match an
 * entry, while the default style takes any typed text. choose acts as a user picking an entry by
 * its visible text and fails when no entry matches.
 */
#include "platform/ui/toolkit.h"
#include "testkit/error_of.h"

#include <gtest/gtest.h>

#include <string>

namespace ui {
namespace {

using testkit::errorOf;

TEST(ComboBox, SelectingAnEntryRaisesClickAndSetsTheText) {
    ScopedDesktop desk;
    Form form("MastFrm");
    auto& status = form.add<ComboBox>("Stat__Com");
    status.setStyle(vbComboDropdownList);
    status.addItem("Open");
    status.addItem("Won");
    status.addItem("Lost", 0);
    // newIndex is the index of the entry added last, here 0 because Lost went to the front, so the
    // data 7 belongs to Lost.
    status.setItemData(status.newIndex(), 7);
    int clicks = 0;
    auto counted = status.onClick.connect([&] { ++clicks; });

    EXPECT_EQ(status.listCount(), 3);
    EXPECT_EQ(status.list(0), "Lost");
    EXPECT_EQ(status.itemData(0), 7);
    // A new combo has no selection, shown as -1 with empty text.
    EXPECT_EQ(status.listIndex(), -1);
    EXPECT_EQ(status.text(), "");

    status.setListIndex(2);
    EXPECT_EQ(status.text(), "Won");
    // The match ignores case, so open selects entry 1. Both this and setListIndex raise Click,
    // which makes 2.
    status.setText("open");   // the entry that reads the same in any case
    EXPECT_EQ(status.listIndex(), 1);
    EXPECT_EQ(clicks, 2);

    EXPECT_EQ(errorOf([&] { status.setText("Pending"); }), err::ReadOnlyProperty);
    EXPECT_EQ(errorOf([&] { status.setListIndex(3); }), err::InvalidPropertyValue);
    // Past the end, list reads as empty rather than failing, unlike setListIndex.
    EXPECT_EQ(status.list(3), "");
}

TEST(ComboBox, RemovingEntriesKeepsTheSelectionOnItsEntry) {
    ScopedDesktop desk;
    Form form("MastFrm");
    auto& list = form.add<ComboBox>("Curr__Com");
    list.setStyle(vbComboDropdownList);
    for (const char* entry : {"EUR", "GBP", "USD"}) list.addItem(entry);
    list.setListIndex(2);

    // Removing entry 0 moves USD from index 2 to index 1, and the selection follows it. Removing
    // USD itself leaves no selection, -1.
    list.removeItem(0);
    EXPECT_EQ(list.text(), "USD");
    list.removeItem(1);
    EXPECT_EQ(list.listIndex(), -1);
    list.clear();
    EXPECT_EQ(list.listCount(), 0);
}

TEST(ComboBox, TheUserChoosesAnEntryByTheTextHeReads) {
    ScopedDesktop desk;
    Form form("QMAppointment");
    auto& opportunities = form.addElement<ComboBox>("Acty__Com", 0);
    // Entries carry their code after the name, out of sight.
    opportunities.addItem(std::string("Big deal") + std::string(92, ' ') + "17");
    opportunities.addItem(std::string("Big deal 2") + std::string(90, ' ') + "18");

    // The lowercase text selects entry 0, which reads Big deal, and not entry 1. Choosing also
    // gives the combo the focus.
    opportunities.choose("big deal");
    EXPECT_EQ(opportunities.listIndex(), 0);
    EXPECT_TRUE(opportunities.hasFocus());
    EXPECT_THROW(opportunities.choose("Small deal"), UserFailure);
}

TEST(ComboBox, AnEditableComboTakesTypingAndFollowsAMatchingEntry) {
    ScopedDesktop desk;
    Form form("SearchFrm");
    auto& combo = form.add<ComboBox>("Type__Com");
    combo.addItem("Account");
    int changes = 0;
    auto counted = combo.onChange.connect([&] { ++changes; });

    combo.type("Acc");
    EXPECT_EQ(combo.text(), "Acc");
    // Typing raises Change once for each character, which gives three for Acc.
    EXPECT_EQ(changes, 3);
    combo.setText("account");
    EXPECT_EQ(combo.listIndex(), 0);
}

TEST(ListBox, ItsTextIsTheSelectedEntry) {
    ScopedDesktop desk;
    Form form("Form1");
    auto& list = form.add<ListBox>("Item__Lst");
    list.addItem("first");
    list.addItem("second");
    list.setListIndex(1);
    EXPECT_EQ(list.text(), "second");
}

}  // namespace
}  // namespace ui
