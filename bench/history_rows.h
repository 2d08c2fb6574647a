#pragma once
// The parties and history the in-process benchmarks fill a database with: n accounts, n contacts
// (one per account) and n history rows of mail, with the addresses the mail they send comes from.

#include "bench/parties.h"
#include "db/sql_text.h"
#include "platform/dao/dao.h"

#include <string>

namespace bench {

inline void fillHistory(dao::Database& database, long n) {
    using db::sqlText;
    database.RunIndivisibly([&] {
        for (long i = 0; i < n; ++i) {
            const std::string id = std::to_string(100000 + i), name = "Customer " + std::to_string(i);
            database.Execute("insert into QMACCOUNT (AccountId, Account, IsSynchronised, [E-Mail]) values (" +
                             sqlText(id) + ", " + sqlText(name) + ", '1', " + sqlText(accountAddress(i)) + ")");
            database.Execute("insert into QMCONTACT (ContactId, Contact, FullName, AccountId, Account, IsSynchronised, "
                             "[E-Mail]) values (" + sqlText(std::to_string(300000 + i)) + ", 'Person', 'Person', " +
                             sqlText(id) + ", " + sqlText(name) + ", '1', " + sqlText(contactAddress(i)) + ")");
            database.Execute("insert into QMAUDIT (EntryId, Type, CallOrType, ContactID, Contact, Summary, MailID) "
                             "values (" + sqlText("old" + std::to_string(i)) + ", 'MAIL', 'I', " +
                             sqlText(std::to_string(300000 + i)) + ", 'Person', 'Old mail', " + std::to_string(i) +
                             ")");
        }
    });
}

}  // namespace bench
