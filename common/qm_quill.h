#pragma once
// The foundation every component carries: its own configuration state and open database, the
// code generator, the message routine and the log writers. Each component owns one QMQuill; two
// components never share one, so each reads its own configuration and holds its own database.
//
//   common::QMQuill quill(common::Component::MailAddin);
//   if (quill.openDatabase()) code = quill.newUniqueCode();
//   quill.writeComFile("Database opened");

#include "common/component.h"
#include "common/configuration.h"
#include "platform/dao/dao.h"
#include "platform/runtime/variant.h"

#include <string>
#include <string_view>

namespace common {

inline constexpr const char* InvalidPathMessage =
    " isn't a valid path.  Make sure that the path name is spelled correctly or database is available.";
inline constexpr const char* ServerConnectionMessage = "Server connection is not successfull. Aborting!!!";
inline constexpr const char* ReadOnlyDatabaseMessage = " cannot be written. It is opened read-only.";

class QMQuill {
public:
    explicit QMQuill(Component component);

    Component component() const { return component_; }
    const Configuration& configuration() const { return configuration_; }
    const std::string& localDrive() const { return configuration_.localDrive; }
    const std::string& dataDrive() const { return configuration_.dataDrive; }
    const std::string& productTitle() const { return configuration_.productTitle; }
    // Cleared by any failure to read the configuration or open the database; callers test it
    // before touching the database.
    bool configurationUsable() const { return configuration_.usable; }
    void setConfigurationUsable(bool usable) { configuration_.usable = usable; }

    // Reads the configuration file afresh; a failure is reported once and clears the usable flag.
    // Returns the usable flag.
    bool readConfiguration();

    // Reads the configuration, then opens its databasePath() ("D:\Data\Quillmark.MDB") shared,
    // read-write, with the connect text of the password setting, and keeps it. A failure is reported once
    // (the path message, the server message for ORACLE and SQLSERVER, else the engine's own
    // words), leaves no database and clears the usable flag. Returns whether a database is open.
    // A file that cannot be written is opened read-only and said so (path + ReadOnlyDatabaseMessage).
    bool openDatabase();

    // The open database (opened here or handed in); nullptr when there is none.
    const dao::DatabasePtr& database() const { return database_; }
    void setDatabase(dao::DatabasePtr database) { database_ = std::move(database); }
    // Closes the database this object holds and drops it.
    void closeDatabase();

    // A new code from the counter row: decimal text; "" without the row; "-1" when none could be issued.
    std::string newUniqueCode();

    // The message routine: an information box with the product title (or the plain box of the
    // components that use one), then the default mouse pointer.
    void reportMessage(const runtime::Variant& message);

    // The add-in's logs: start-up trace data drive "\CM", mail log data drive "\WO", inspector log
    // local drive "\NT", each + yymmdd + ".LOG". Never fail.
    void writeComFile(std::string_view message) const;
    void writeMailLog(std::string_view message) const;
    void writeInspectorLog(std::string_view message) const;

private:
    Component component_;
    Configuration configuration_;
    dao::DatabasePtr database_;
};

}  // namespace common
