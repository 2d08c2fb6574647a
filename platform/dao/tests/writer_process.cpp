// A second process for the sharing tests, run twice at once on one file:
//   dao_test_writer FILE PASSWORD rows TAG COUNT   adds COUNT history rows and then changes each
//   dao_test_writer FILE PASSWORD codes COUNT      draws COUNT codes from the counter row, one per line
#include "platform/dao/dao.h"
#include "platform/runtime/error.h"

#include <iostream>
#include <string>

namespace {

int addRows(const dao::DatabasePtr& db, const std::string& tag, int count) {
    for (int i = 0; i < count; ++i) {
        auto rs = db->CreateDynaset("Select * from QMAudit where 1 = 2");
        rs->AddNew();
        rs->Fields()["EntryId"] = tag + "-" + std::to_string(i);
        rs->Fields()["Type"] = "MAIL";
        rs->Fields()["MailID"] = i;
        rs->Update();
    }
    for (int i = 0; i < count; ++i) {
        auto rs = db->CreateDynaset("Select * from QMAudit where EntryId = '" + tag + "-" + std::to_string(i) + "'");
        rs->Edit();
        rs->Fields()["Summary"] = "changed by " + tag;
        rs->Update();
    }
    return 0;
}

int drawCodes(const dao::DatabasePtr& db, int count) {
    for (int i = 0; i < count; ++i) {
        long code = 0;
        db->RunIndivisibly([&] {
            auto rs = db->CreateDynaset("Select * From QMCONTROL where TYPE = 'CODE' and Value = 'UNIQ'");
            code = std::stol(rs->Fields()["Code"].Value().asString()) + 1;
            rs->Edit();
            rs->Fields()["Code"] = std::to_string(code);
            rs->Update();
        });
        std::cout << code << "\n";
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 5) return 2;
    try {
        auto db = dao::OpenDatabase(argv[1], false, false, std::string(";pwd =") + argv[2]);
        const std::string mode = argv[3];
        if (mode == "rows" && argc == 6) return addRows(db, argv[4], std::stoi(argv[5]));
        if (mode == "codes") return drawCodes(db, std::stoi(argv[4]));
        return 2;
    } catch (const runtime::RuntimeError& e) {
        std::cerr << "error " << e.number() << ": " << e.description() << "\n";
        return 1;
    }
}
