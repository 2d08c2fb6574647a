#pragma once
// The accounts and contacts a salesperson has, as a table or JSON: the rows that stand for items
// that exist (IsSynchronised "1"), read from the installation's database.

#include <ostream>
#include <string>
#include <vector>

namespace qm {

struct ListedColumn {
    std::string field;   // in the table, bracketed
    std::string header;  // for people, and the JSON key
};

// The statement's rows under the columns; `statement` selects the fields in the columns' order.
void printListing(std::ostream& out, const std::string& statement, const std::vector<ListedColumn>& columns,
                  const char* one, const char* many, bool json);

}  // namespace qm
