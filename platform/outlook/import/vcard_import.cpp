/*
 * Turns parsed vCards into contact items of a folder and imports whole vCard files. importContacts
 * reads the file as raw bytes, passes it to vcard::read, and records each problem the reader found
 * in the report. It then builds each card with contactFromCard and saves it, all inside one batch
 * and one late sync on the folder's store state, so a failing save skips only that card.
 * contactFromCard maps card properties onto contact properties through setStored, which raises no
 * events. Small helpers put telephone numbers, web pages and addresses into the first free slot of
 * their kind. FileAs is worked out last, from the values already stored.
 */
#include "platform/outlook/import/vcard_import.h"

#include "platform/outlook/detail/store_state.h"
#include "platform/outlook/folder.h"
#include "platform/outlook/item.h"
#include "platform/outlook/items.h"
#include "platform/runtime/datetime.h"
#include "platform/runtime/error.h"
#include "platform/runtime/text.h"

#include <fstream>
#include <iterator>

namespace outlook {

namespace {

// Empty parts are dropped, so separators never double up: {"", "1 Main St", "Rear"} with "\r\n"
// gives "1 Main St\r\nRear", and all-empty parts give "".
std::string join(std::initializer_list<std::string> parts, std::string_view separator) {
    std::string joined;
    for (const auto& part : parts) {
        if (part.empty()) continue;
        if (!joined.empty()) joined += separator;
        joined += part;
    }
    return joined;
}

// An index past the end gives an empty string. An N with only two components therefore leaves
// MiddleName, Title and Suffix empty rather than failing.
std::string part(const std::vector<std::string>& parts, std::size_t at) { return at < parts.size() ? parts[at] : ""; }

// 19850412, 1985-04-12, 1985-04-12T10:00:00Z; a date without a year is passed over.
std::optional<runtime::DateValue> dateOf(std::string_view text) {
    // Only the text before any 'T' is examined, and any character other than a digit or '-'
    // rejects the value. For example, "1985-04-12T10:00:00Z" collects "19850412", which becomes
    // year 1985, month 4, day 12. A year-less "--0412" collects only four digits and is also
    // caught by the "--" test.
    std::string digits;
    for (char c : text.substr(0, text.find('T'))) {
        if (c >= '0' && c <= '9') digits += c;
        else if (c != '-') return std::nullopt;
    }
    if (digits.size() != 8 || text.starts_with("--")) return std::nullopt;
    // stoi cannot fail on the eight collected digits. A RuntimeError from makeDateTime becomes "no
    // date", so a bad birthday leaves the property unset instead of failing the card.
    try {
        return runtime::makeDateTime(std::stoi(digits.substr(0, 4)), std::stoi(digits.substr(4, 2)),
                                     std::stoi(digits.substr(6, 2)));
    } catch (const runtime::RuntimeError&) {
        return std::nullopt;
    }
}

// The first of the slots still empty; false when all are taken.
bool fill(const ItemPtr& contact, std::initializer_list<const char*> slots, const std::string& value) {
    // A slot counts as free when its text reads empty, so a value placed by an earlier property of
    // the card is never overwritten.
    for (const char* slot : slots) {
        if (contact->text(slot).empty()) {
            contact->setStored(slot, value);
            return true;
        }
    }
    return false;
}

// Types are tested in a fixed priority: FAX, CELL, PAGER, CAR, ISDN, then WORK or HOME voice, then
// primary. For example, TEL;TYPE=WORK,FAX goes to BusinessFaxNumber, and TEL;TYPE=WORK takes the
// first free of the two business numbers. A number whose slots are all taken falls back to
// OtherTelephoneNumber, and it is dropped if that slot is filled too.
void addTelephone(const ItemPtr& contact, const vcard::Property& tel, const std::string& value) {
    // A 4.0 URI value keeps only the part after the "tel:" scheme; a plain 2.1 or 3.0 number
    // passes through unchanged.
    const std::string number = value.starts_with("tel:") ? value.substr(4) : value;
    const bool work = tel.hasType("WORK"), home = tel.hasType("HOME");
    bool placed = false;
    if (tel.hasType("FAX")) {
        placed = fill(contact, {work ? "BusinessFaxNumber" : home ? "HomeFaxNumber" : "OtherFaxNumber"}, number);
    } else if (tel.hasType("CELL")) {
        placed = fill(contact, {"MobileTelephoneNumber"}, number);
    } else if (tel.hasType("PAGER")) {
        placed = fill(contact, {"PagerNumber"}, number);
    } else if (tel.hasType("CAR")) {
        placed = fill(contact, {"CarTelephoneNumber"}, number);
    } else if (tel.hasType("ISDN")) {
        placed = fill(contact, {"ISDNNumber"}, number);
    } else if (work) {
        placed = fill(contact, {"BusinessTelephoneNumber", "Business2TelephoneNumber"}, number);
    } else if (home) {
        placed = fill(contact, {"HomeTelephoneNumber", "Home2TelephoneNumber"}, number);
    } else {
        placed = fill(contact, {"PrimaryTelephoneNumber"}, number);
    }
    if (!placed) fill(contact, {"OtherTelephoneNumber"}, number);
}

// Only the first ADR of each kind (WORK, HOME, other) is used; later ones return at once, and WORK
// wins over HOME when both types are given.
void addAddress(const ItemPtr& contact, const vcard::Card& card, const vcard::Property& adr) {
    const std::string prefix = adr.hasType("WORK") ? "Business" : adr.hasType("HOME") ? "Home" : "Other";
    if (!contact->text(prefix + "Address").empty()) return;  // the first of each kind
    const auto parts = card.components(adr);
    // Components follow vCard order: post office box, extended address, street, city, region,
    // postal code, country. The street field is the street line followed by the extended line.
    const std::string street = join({part(parts, 2), part(parts, 1)}, "\r\n");
    const std::string city = part(parts, 3), state = part(parts, 4), code = part(parts, 5), country = part(parts, 6);
    contact->setStored(prefix + "AddressPostOfficeBox", part(parts, 0));
    contact->setStored(prefix + "AddressStreet", street);
    contact->setStored(prefix + "AddressCity", city);
    contact->setStored(prefix + "AddressState", state);
    contact->setStored(prefix + "AddressPostalCode", code);
    contact->setStored(prefix + "AddressCountry", country);
    // Example: street "1 Main St", city "Springfield", state "IL", code "62701", country "USA"
    // give "1 Main St\r\nSpringfield, IL  62701\r\nUSA". Any empty piece drops out together with
    // its separator.
    contact->setStored(prefix + "Address",
                       join({street, join({city, join({state, code}, "  ")}, ", "), country}, "\r\n"));
}

}  // namespace

ItemPtr contactFromCard(const vcard::Card& card, const FolderPtr& folder) {
    // The contact is added to the folder's items but not saved here; importContacts saves it, and
    // mailFromText-style callers decide for themselves.
    ItemPtr contact = folder->items()->add(std::string("IPM.Contact"));
    if (const auto* n = card.first("N")) {
        const auto parts = card.components(*n);
        contact->setStored("LastName", part(parts, 0));
        contact->setStored("FirstName", part(parts, 1));
        contact->setStored("MiddleName", part(parts, 2));
        contact->setStored("Title", part(parts, 3));
        contact->setStored("Suffix", part(parts, 4));
    }
    std::string fullName;
    // FN wins. When FN is missing or blank, the name is assembled from the N parts already stored,
    // in first, middle, last, suffix order.
    if (const auto* fn = card.first("FN")) fullName = runtime::trim(card.text(*fn));
    if (fullName.empty()) {
        fullName = join({contact->text("FirstName"), contact->text("MiddleName"), contact->text("LastName"),
                         contact->text("Suffix")}, " ");
    }
    // set, unlike setStored, runs afterSet, which splits the full name into words. For example,
    // "Ada King Lovelace" gives First "Ada", Middle "King", Last "Lovelace". This only happens
    // when there is no N, so parts from N are never replaced.
    if (!card.first("N") && !fullName.empty()) contact->set("FullName", fullName);  // the parts from the name
    // The full name is written as given whether or not it came from N. It is empty when neither FN
    // nor N supplies a name.
    contact->setStored("FullName", fullName);

    if (const auto* org = card.first("ORG")) {
        const auto parts = card.components(*org);
        contact->setStored("CompanyName", part(parts, 0));
        contact->setStored("Department", part(parts, 1));
    }
    // Each of these takes only the first occurrence of its property; NOTE becomes the contact's
    // body with its escapes resolved.
    for (const auto& [property, target] : {std::pair{"TITLE", "JobTitle"}, std::pair{"ROLE", "Profession"},
                                           std::pair{"NOTE", "Body"}}) {
        if (const auto* found = card.first(property)) contact->setStored(target, card.text(*found));
    }
    if (const auto* nickname = card.first("NICKNAME")) {
        const std::string names = card.text(*nickname);
        // Only the first name of a comma-separated NICKNAME list is kept, e.g. "Ada, Countess"
        // gives "Ada".
        contact->setStored("NickName", runtime::trim(names.substr(0, names.find(','))));
    }
    if (const auto* birthday = card.first("BDAY")) {
        if (auto date = dateOf(runtime::trim(birthday->value))) contact->setStored("Birthday", *date);
    }
    // Both spellings are tried in this order, so a valid X-ANNIVERSARY overwrites a valid
    // ANNIVERSARY.
    for (const char* name : {"ANNIVERSARY", "X-ANNIVERSARY"}) {
        if (const auto* anniversary = card.first(name)) {
            if (auto date = dateOf(runtime::trim(anniversary->value))) contact->setStored("Anniversary", *date);
        }
    }
    // Each kind has one slot, so only the first HOME URL and the first other URL are kept.
    for (const auto* url : card.all("URL")) {
        fill(contact, {url->hasType("HOME") ? "PersonalHomePage" : "WebPage"}, runtime::trim(card.text(*url)));
    }

    auto emails = card.all("EMAIL");
    // stable_partition moves preferred addresses to the front and keeps file order within each
    // group, so a PREF address becomes Email1 even when it is listed last.
    std::stable_partition(emails.begin(), emails.end(), [](const vcard::Property* p) { return p->preferred; });
    int slot = 0;
    for (const auto* email : emails) {
        const std::string address = runtime::trim(card.text(*email));
        // Blank addresses use no slot, and after the third filled slot the remaining addresses are
        // skipped.
        if (address.empty() || slot == 3) continue;
        const std::string prefix = "Email" + std::to_string(++slot);
        contact->setStored(prefix + "Address", address);
        contact->setStored(prefix + "AddressType", "SMTP");
        contact->setStored(prefix + "DisplayName", fullName.empty() ? address : fullName + " (" + address + ")");
    }
    for (const auto* tel : card.all("TEL")) addTelephone(contact, *tel, runtime::trim(card.text(*tel)));
    for (const auto* adr : card.all("ADR")) addAddress(contact, card, *adr);

    // With both N parts present the result is "Last, First", e.g. "King, Ada". Otherwise it is the
    // full name, or failing that the company name.
    const std::string last = contact->text("LastName"), first = contact->text("FirstName");
    contact->setStored("FileAs", !last.empty() && !first.empty() ? last + ", " + first
                                 : !fullName.empty()            ? fullName
                                                                : contact->text("CompanyName"));
    return contact;
}

ImportReport importContacts(const std::filesystem::path& file, const FolderPtr& folder) {
    // The file is read in binary, so CR LF pairs reach the reader unchanged; physicalLines strips
    // the CR itself.
    std::ifstream in(file, std::ios::binary);
    if (!in) runtime::raise(runtime::err::FileNotFound, "Cannot read " + file.string() + ".");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The reader reports malformed content as problems rather than raising, so only an unreadable
    // file or a non-vCard file raises here.
    const auto result = vcard::read(text);
    // Every line of such a file would be reported on its own as text outside a card.
    if (result.cards.empty() && runtime::ucase(text).find("BEGIN:VCARD") == std::string::npos) {
        runtime::raise(runtime::err::InvalidFileFormat, file.string() + " is not a vCard file: it has no BEGIN:VCARD line.");
    }
    ImportReport report;
    // Each reader problem becomes a skip entry that names the card by its 1-based number and the
    // line where the problem was found.
    for (const auto& problem : result.problems) {
        report.skip(file.string(), "card " + std::to_string(problem.card) + " at line " + std::to_string(problem.line),
                    problem.reason);
    }
    // Many cards share a commit, each still a save that fails alone; the commits reach the disk
    // together, before the import returns.
    detail::StoreState::LateSync onDisk(*folder->state());
    detail::StoreState::Batch batch(*folder->state());
    for (const auto& card : result.cards) {
        try {
            contactFromCard(card, folder)->save();
            ++report.imported;
        } catch (const runtime::RuntimeError& e) {
            // A card that fails to build or save is named by its BEGIN:VCARD line, with the
            // error's description as the reason.
            report.skip(file.string(), "card at line " + std::to_string(card.line), e.description());
        }
    }
    // Finished in reverse order of opening, so the batched commits are closed before the late sync
    // brings them to disk.
    batch.finish();
    onDisk.finish();
    return report;
}

}  // namespace outlook
