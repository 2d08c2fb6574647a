#pragma once
// A reader of vCard 2.1, 3.0 and 4.0 text: folded lines joined, quoted-printable soft breaks
// joined and decoded, character sets converted to UTF-8, escapes resolved, types gathered.
// A card that does not follow the format is reported with its line and left out.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace outlook::vcard {

struct Property {
    std::string name;                 // upper case, group dropped ("TEL")
    std::vector<std::string> types;   // upper case, from TYPE=a,b, TYPE=a;TYPE=b and bare 2.1 types
    bool preferred = false;           // PREF type or PREF=n
    std::string value;                // decoded to UTF-8, escapes still in place
    std::size_t line = 0;

    bool hasType(std::string_view type) const;
};

struct Card {
    std::string version;
    std::size_t line = 0;  // of BEGIN:VCARD
    std::vector<Property> properties;

    const Property* first(std::string_view name) const;
    std::vector<const Property*> all(std::string_view name) const;
    // A text value with its escapes resolved (line breaks as CR LF).
    std::string text(const Property& property) const;
    // The parts of a structured value (N, ADR, ORG) split at unescaped ";", escapes resolved.
    std::vector<std::string> components(const Property& property) const;
};

struct Problem {
    std::size_t card = 0;  // 1-based number of the card in the file
    std::size_t line = 0;
    std::string reason;
};

struct ReadResult {
    std::vector<Card> cards;
    std::vector<Problem> problems;
};

ReadResult read(std::string_view text);

}  // namespace outlook::vcard
