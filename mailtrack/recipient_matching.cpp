// ChkToccLstR and ChkToccLstNR: the accounts and contacts an address list names.
#include "mailtrack/mail_values.h"
#include "mailtrack/recipient_query.h"
#include "mailtrack/updt_mail.h"

#include "platform/runtime/boundary.h"
#include "platform/runtime/convert.h"
#include "platform/runtime/error.h"
#include "platform/runtime/skip.h"
#include "platform/runtime/text.h"

namespace mailtrack {
inline namespace QM_UPDTMAIL_BUILD {
namespace {

// Address fields in order of preference: ChkToccLstR takes the first non-empty one of a row, while
// ChkToccLstNR checks all three.
constexpr const char* AddressFields[] = {"E-Mail", "E-Mail2", "E-Mail3"};

// The field trimmed; "" for Null or Empty.
std::string fieldText(dao::Recordset& rows, const char* name) {
    const runtime::Variant value = rows[name].Value();
    if (value.isNull() || value.isEmpty()) return "";
    return runtime::trim(runtime::toText(value));
}

void append(runtime::Variant& list, const std::string& entry) {
    // Each entry is followed by ';', so a list built here reads back with listEntries: appending
    // "a" and then "b" to an empty list gives "a;b;".
    list = runtime::toText(list) + entry + ";";
}

std::vector<MatchPhase> phasesOf(const std::string& sTYPE) {
    const std::string kind = runtime::ucase(runtime::trim(sTYPE));
    if (kind == "ALL") return {MatchPhase::Account, MatchPhase::Contact};
    if (kind == "ACCOUNT") return {MatchPhase::Account};
    if (kind == "CONTACT") return {MatchPhase::Contact};
    // Any other type, blank included, gives no phases, so no statement runs and the lists stay as
    // they were cleared.
    return {};
}

// Runs each statement as a snapshot, kept in the phase's slot, and hands every row to the reader.
// A row whose reading meets no current record or a Null is passed over.
template <class ReadRow>
void forEachRow(dao::Database& database, const std::vector<std::string>& queries, dao::RecordsetPtr& slot,
                ReadRow&& readRow) {
    for (const std::string& query : queries) {
        // The snapshot is kept in the caller's member slot, so after the loop it still holds the
        // last statement's rows.
        slot = database.CreateSnapshot(query);
        // A statement that matched nothing is skipped before any move, since there is no row to
        // move to.
        if (slot->Eof()) continue;
        slot->MoveLast();
        slot->MoveFirst();
        for (; !slot->Eof(); slot->MoveNext())
            runtime::skipErrors({runtime::err::NoCurrentRecord, runtime::err::InvalidUseOfNull},
                                [&] { readRow(*slot); });
    }
}

}  // namespace

void UpdtMail::ChkToccLstR(const std::string& ToCcLst, const std::string& sTYPE) {
    WriteOTLogFile("ToCcLst : " + ToCcLst);
    // All nine lists are cleared first, so an empty address list leaves them empty rather than
    // holding the matches of an earlier call.
    for (runtime::Variant* list : {&sAcctIDList, &sAcctIDNmList, &sAcctIDEmailList, &sContIDList, &sContIDNmList,
                                   &sContAcctIDList, &sContAcctIDNmList, &sContIDEmailList, &ToList})
        *list = std::string();
    if (ToCcLst.empty()) return;
    runtime::atBoundary(matchingFailed("ChkToccLstR (KESN7305)"), [&] {
        dao::Database& database = this->database();
        // Each address in ToCcLst is expected to end with ';'; a last address without one is
        // dropped by listEntries and never matched.
        const auto entries = listEntries(ToCcLst);
        for (MatchPhase phase : phasesOf(sTYPE)) {
            const bool accounts = phase == MatchPhase::Account;
            forEachRow(database, matchingQueries(entries, phase, databaseKind_),
                       accounts ? accountSnapshot_ : contactSnapshot_, [&](dao::Recordset& row) {
                           // Only a row with at least one address is recorded; its first non-empty
                           // address field stands for it in the address list.
                           std::string address;
                           for (const char* field : AddressFields)
                               if (address.empty()) address = fieldText(row, field);
                           if (address.empty()) return;
                           // An account row adds to the three account lists, and a contact row
                           // adds to the five contact lists, including the account the contact
                           // belongs to.
                           if (accounts) {
                               append(sAcctIDList, fieldText(row, "AccountID"));
                               append(sAcctIDNmList, fieldText(row, "Account"));
                               append(sAcctIDEmailList, address);
                           } else {
                               append(sContIDList, fieldText(row, "ContactID"));
                               append(sContIDNmList, fieldText(row, "Contact"));
                               append(sContAcctIDList, fieldText(row, "AccountID"));
                               append(sContAcctIDNmList, fieldText(row, "Account"));
                               append(sContIDEmailList, address);
                           }
                       });
        }
        // ToList holds the matched account addresses followed by the matched contact addresses,
        // each followed by ';'.
        ToList = runtime::toText(sAcctIDEmailList) + runtime::toText(sContIDEmailList);
    });
}

void UpdtMail::ChkToccLstNR(const std::string& ToCcLst, const std::string& sTYPE) {
    WriteOTLogFile("ToCcLst : " + ToCcLst);
    // Both lists are cleared first, so an empty address list leaves neither holding an earlier
    // call's addresses.
    sMailAddressesPartOfDB = std::string();
    sMailAddressesNotPartOfDB = std::string();
    if (ToCcLst.empty()) return;
    runtime::atBoundary(matchingFailed("ChkToccLstNR(KESN7305)"), [&] {
        dao::Database& database = this->database();
        const auto entries = listEntries(ToCcLst);
        // The list is upper-cased once, so each stored address is compared without regard to case.
        const std::string upperList = runtime::ucase(ToCcLst);
        for (MatchPhase phase : phasesOf(sTYPE)) {
            forEachRow(database, matchingQueries(entries, phase, databaseKind_),
                       phase == MatchPhase::Account ? accountSnapshot_ : contactSnapshot_,
                       [&](dao::Recordset& row) {
                           for (const char* field : AddressFields) {
                               const std::string stored = fieldText(row, field);
                               if (stored.empty()) continue;
                               if (upperList.find(runtime::ucase(stored + ";")) != std::string::npos)
                                   append(sMailAddressesPartOfDB, stored);
                           }
                       });
        }
        // known holds the matched addresses, upper-cased and each followed by ';', ready for the
        // same whole-entry search.
        const std::string known = runtime::ucase(runtime::trim(runtime::toText(sMailAddressesPartOfDB)));
        if (known.empty()) {
            // With no match, every address is unknown, so the list is copied whole, untrimmed and
            // with its ';' separators.
            sMailAddressesNotPartOfDB = ToCcLst;
            return;
        }
        for (const std::string& entry : entries) {
            const std::string trimmed = runtime::trim(entry);
            if (trimmed.empty()) continue;
            // An entry not among the matched addresses, compared case-insensitively with its ';',
            // is added trimmed; an entry that appears twice in the list is added twice.
            if (known.find(runtime::ucase(trimmed) + ";") == std::string::npos)
                append(sMailAddressesNotPartOfDB, trimmed);
        }
    });
}

}  // namespace QM_UPDTMAIL_BUILD
}  // namespace mailtrack
