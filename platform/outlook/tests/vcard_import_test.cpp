/*
 * Tests contact import from vCard text: each test writes text through import(), which saves it as
 * cards.vcf under the fixture's installation root, imports it into the default Contacts folder and
 * returns the ImportReport of imported and skipped cards. contactNamed finds one contact by full
 * name through a FullName filter, and expectProperties compares named text properties of it. The
 * tests cover the fields of versions 2.1, 3.0 and 4.0, per-card failures reported by position and
 * reason while the other cards still import, splitting a lone full name, and refusing a file that
 * holds no card at all.
 */
#include "platform/outlook/import/vcard_import.h"
#include "platform/outlook/tests/store_fixture.h"
#include "testkit/error_of.h"

#include <gtest/gtest.h>

#include <fstream>

namespace outlook::testing {
namespace {

class VCardTest : public StoreTest {
protected:
    // Every call rewrites the same file, and binary mode keeps "\r\n" and "\n" line ends exactly
    // as written.
    ImportReport import(std::string_view text) {
        const auto file = installation.root() / "cards.vcf";
        // The temporary stream is flushed and closed at the end of this full expression, so the
        // file is complete before importContacts reads it.
        std::ofstream(file, std::ios::binary) << text;
        return importContacts(file, folder(DefaultFolder::Contacts));
    }

    ItemPtr contactNamed(std::string_view fullName) {
        // The filter compares FullName with the quoted name; none of the names used here contains
        // a double quote.
        auto found = folder(DefaultFolder::Contacts)->items()->restrict("[FullName] = \"" + std::string(fullName) + "\"");
        // Zero matches and more than one both give nullptr, so a contact imported twice fails the
        // test instead of passing on its first copy.
        return found->count() == 1 ? found->item(1) : nullptr;
    }

    void expectProperties(const ItemPtr& contact, std::initializer_list<std::pair<const char*, const char*>> expected) {
        // An ASSERT failure returns from this helper only, which skips the property checks; the
        // calling test goes on.
        ASSERT_TRUE(contact);
        // Streaming the name labels each failed comparison with the property it concerns.
        for (const auto& [name, value] : expected) EXPECT_EQ(contact->text(name), value) << name;
    }
};

// Windows-1252 and Latin-1 bytes, written as the old programs wrote them.
const std::string Version21 =
    "BEGIN:VCARD\r\n"
    "VERSION:2.1\r\n"
    "N;CHARSET=ISO-8859-1;ENCODING=QUOTED-PRINTABLE:M=FCller;J=FCrgen;;Dr.\r\n"
    "FN;CHARSET=ISO-8859-1;ENCODING=QUOTED-PRINTABLE:Dr. J=FCrgen M=FCller\r\n"
    "ORG:Acme GmbH;Vertrieb\r\n"
    "TITLE:Leiter\r\n"
    "TEL;WORK;VOICE:+49 221 1234\r\n"
    "TEL;WORK;FAX:+49 221 1235\r\n"
    "TEL;CELL:+49 170 1\r\n"
    "TEL;HOME:+49 221 9\r\n"
    "ADR;WORK;ENCODING=QUOTED-PRINTABLE:;Hof;Hauptstra=DFe 1;K=F6ln;;50667;Deutschland\r\n"
    "NOTE;ENCODING=QUOTED-PRINTABLE:Erste Zeile=0D=0A=\r\n"
    "Zweite Zeile C:\\new\r\n"
    "EMAIL;INTERNET:j@home.de\r\n"
    "EMAIL;PREF;INTERNET:juergen@acme.de\r\n"
    "AGENT:\r\n"
    "BEGIN:VCARD\r\n"
    "VERSION:2.1\r\n"
    "FN:Assistant Card\r\n"
    "END:VCARD\r\n"
    "END:VCARD\r\n";

// Uses bare "\n" line ends, a group prefix ("item1."), backslash escapes, TYPE lists, a lowercase
// type and a folded line: " Road" after "1 Long" loses one leading space on unfolding, giving "1
// Long Road".
const std::string Version30 =
    "BEGIN:VCARD\n"
    "VERSION:3.0\n"
    "item1.N:Lee;Ann;B.;;\n"
    "FN:Ann B. Lee\n"
    "ORG:Smith\\, Jones & Co.\n"
    "NOTE:Line one\\nLine two\\; with semicolon\\, comma and \\\\ backslash\n"
    "EMAIL;TYPE=INTERNET,HOME:ann@home.example\n"
    "EMAIL;TYPE=INTERNET,WORK,PREF:ann@work.example\n"
    "EMAIL;TYPE=INTERNET:ann@third.example\n"
    "EMAIL;TYPE=INTERNET:ann@fourth.example\n"
    "TEL;TYPE=WORK,VOICE:111\n"
    "TEL;TYPE=WORK:222\n"
    "TEL;TYPE=work:333\n"
    "TEL;TYPE=HOME,FAX:444\n"
    "ADR;TYPE=HOME:;;1 Long\n"
    "  Road;Springfield;IL;62704;USA\n"
    "URL:http://example.com/ann\n"
    "BDAY:1970-04-12\n"
    "END:VCARD\n";

// Covers tel: URIs with VALUE=uri, a quoted TYPE list, PREF=1, and dates written without hyphens.
const std::string Version40 =
    "BEGIN:VCARD\r\n"
    "VERSION:4.0\r\n"
    "FN:Bob Example\r\n"
    "N:Example;Bob;;;\r\n"
    "TEL;VALUE=uri;TYPE=\"voice,cell\":tel:+1-555-0100\r\n"
    "TEL;VALUE=uri;TYPE=work;PREF=1:tel:+1-555-0101\r\n"
    "EMAIL;PREF=1:bob@example.com\r\n"
    "BDAY:19851231\r\n"
    "ANNIVERSARY:20100615\r\n"
    "END:VCARD\r\n";

TEST_F(VCardTest, EachVersionGivesAContactWithItsFields) {
    // All three cards go into one file, which mixes "\r\n" and "\n" line ends.
    const auto report = import(Version21 + Version30 + Version40);
    EXPECT_EQ(report.imported, 3u);
    EXPECT_TRUE(report.skipped.empty());
    EXPECT_EQ(folder(DefaultFolder::Contacts)->items()->count(), 3u);

    // Quoted-printable text is read as ISO-8859-1, a trailing "=" joins the next line, the ADR
    // extended part ("Hof") follows the street after a line break, the PREF address becomes Email1
    // though it comes second, and in 2.1 "C:\new" keeps its backslash.
    expectProperties(contactNamed("Dr. Jürgen Müller"),
                     {{"LastName", "Müller"}, {"FirstName", "Jürgen"}, {"Title", "Dr."}, {"CompanyName", "Acme GmbH"},
                      {"Department", "Vertrieb"}, {"JobTitle", "Leiter"}, {"FileAs", "Müller, Jürgen"},
                      {"BusinessTelephoneNumber", "+49 221 1234"}, {"BusinessFaxNumber", "+49 221 1235"},
                      {"MobileTelephoneNumber", "+49 170 1"}, {"HomeTelephoneNumber", "+49 221 9"},
                      {"BusinessAddressStreet", "Hauptstraße 1\r\nHof"}, {"BusinessAddressCity", "Köln"},
                      {"BusinessAddressPostalCode", "50667"}, {"BusinessAddressCountry", "Deutschland"},
                      {"Body", "Erste Zeile\r\nZweite Zeile C:\\new"}, {"Email1Address", "juergen@acme.de"},
                      {"Email1AddressType", "SMTP"}, {"Email1DisplayName", "Dr. Jürgen Müller (juergen@acme.de)"},
                      {"Email2Address", "j@home.de"}});
    // The card embedded under AGENT does not become a contact of its own.
    EXPECT_FALSE(contactNamed("Assistant Card"));

    // The PREF address comes first and the rest keep file order; only three e-mail slots are
    // checked. The two WORK numbers fill the two business slots and the lowercase "work" one is
    // expected as Other; HomeAddress puts two spaces before the postal code.
    expectProperties(contactNamed("Ann B. Lee"),
                     {{"FirstName", "Ann"}, {"MiddleName", "B."}, {"LastName", "Lee"},
                      {"CompanyName", "Smith, Jones & Co."},
                      {"Body", "Line one\r\nLine two; with semicolon, comma and \\ backslash"},
                      {"Email1Address", "ann@work.example"}, {"Email2Address", "ann@home.example"},
                      {"Email3Address", "ann@third.example"}, {"BusinessTelephoneNumber", "111"},
                      {"Business2TelephoneNumber", "222"}, {"OtherTelephoneNumber", "333"}, {"HomeFaxNumber", "444"},
                      {"HomeAddressStreet", "1 Long Road"}, {"HomeAddressCity", "Springfield"},
                      {"HomeAddressState", "IL"}, {"HomeAddress", "1 Long Road\r\nSpringfield, IL  62704\r\nUSA"},
                      {"WebPage", "http://example.com/ann"}});
    // The birthday is compared as a date Variant, not as text.
    EXPECT_EQ(contactNamed("Ann B. Lee")->get("Birthday"), runtime::Variant(runtime::makeDateTime(1970, 4, 12)));

    ItemPtr bob = contactNamed("Bob Example");
    // The "tel:" prefix is dropped, and the quoted "voice,cell" list maps to the mobile number.
    expectProperties(bob, {{"MobileTelephoneNumber", "+1-555-0100"}, {"BusinessTelephoneNumber", "+1-555-0101"},
                           {"Email1Address", "bob@example.com"}});
    EXPECT_EQ(bob->get("Anniversary"), runtime::Variant(runtime::makeDateTime(2010, 6, 15)));
}

TEST_F(VCardTest, ACardThatCannotBeReadIsReportedByLineAndTheRestIsImported) {
    const auto report = import(
        "BEGIN:VCARD\nVERSION:3.0\nFN:Good One\nEND:VCARD\n"
        "BEGIN:VCARD\nVERSION:3.0\nFN:Broken\nthis line has no colon\nEND:VCARD\n"
        "BEGIN:VCARD\nVERSION:5.0\nFN:Future\nEND:VCARD\n"
        "BEGIN:VCARD\nVERSION:3.0\nTEL:123\nEND:VCARD\n"
        "BEGIN:VCARD\nVERSION:3.0\nFN:Good Two\nEND:VCARD\n"
        "BEGIN:VCARD\nVERSION:3.0\nFN:Never Ended\n");
    EXPECT_EQ(report.imported, 2u);
    ASSERT_EQ(report.skipped.size(), 4u);
    // Rows are in file order, matched by index against report.skipped.
    struct Expected {
        const char* position;
        const char* reason;
    } expected[] = {
        {"card 2 at line 5", "a line without \":\" at line 8"},
        {"card 3 at line 10", "an unsupported version 5.0"},
        {"card 4 at line 14", "no name, company or e-mail address"},
        {"card 6 at line 22", "no END:VCARD at the end of the file"},
    };
    for (std::size_t i = 0; i < report.skipped.size(); ++i) {
        EXPECT_EQ(report.skipped[i].position, expected[i].position);
        EXPECT_EQ(report.skipped[i].reason, expected[i].reason);
        // Each skip also carries the path of the file it came from.
        EXPECT_TRUE(report.skipped[i].file.ends_with("cards.vcf"));
    }
    EXPECT_TRUE(contactNamed("Good One"));
    EXPECT_TRUE(contactNamed("Good Two"));
}

TEST_F(VCardTest, ANameAloneIsSplitIntoItsParts) {
    import("BEGIN:VCARD\nVERSION:3.0\nFN:Carl Maria von Weber\nEND:VCARD\n");
    // The first word becomes the first name and the last word the last name, with every word
    // between them kept as the middle name.
    expectProperties(contactNamed("Carl Maria von Weber"),
                     {{"FirstName", "Carl"}, {"MiddleName", "Maria von"}, {"LastName", "Weber"}, {"FileAs", "Weber, Carl"}});
}

TEST_F(VCardTest, AFileWithNoCardAtAllIsRefusedAsAWholeNotLineByLine) {
    // A CSV text and an empty file both raise InvalidFileFormat for the whole file rather than
    // reporting skipped lines.
    for (const char* text : {"Name,E-mail\nAnn Lee,ann@example.com\n", ""}) {
        EXPECT_EQ(testkit::errorOf([&] { import(text); }), runtime::err::InvalidFileFormat) << text;
    }
    // After both refusals the folder is still empty, so nothing was imported partly.
    EXPECT_EQ(folder(DefaultFolder::Contacts)->items()->count(), 0u);
    // Lowercase BEGIN and END markers are accepted, and so is a card with no VERSION line.
    EXPECT_EQ(import("begin:vcard\nFN:Ann Lee\nend:vcard\n").imported, 1u) << "the marker in any case";
}

}  // namespace
}  // namespace outlook::testing
