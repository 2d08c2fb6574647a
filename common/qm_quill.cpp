/*
 * Carries one component's configuration state and database handle. readConfiguration refreshes the
 * state, and openDatabase builds on it and records any failure in the usable flag. newUniqueCode
 * and closeDatabase work on the held handle, and every report goes through reportMessage so that
 * the component's own box style is used.
 */
#include "common/qm_quill.h"

#include "common/code_generator.h"
#include "common/database_location.h"
#include "common/directories.h"
#include "common/log_file.h"
#include "common/report_message.h"
#include "db/password.h"
#include "platform/runtime/error.h"
#include "platform/runtime/skip.h"

#include <filesystem>

namespace common {

QMQuill::QMQuill(Component component) : component_(component) {}

bool QMQuill::readConfiguration() {
    if (auto failure = common::readConfiguration(configuration_, configurationFileWording(component_)))
        reportMessage(*failure);
    return configuration_.usable;
}

bool QMQuill::openDatabase() {
    // The handle is dropped first, so every early return leaves no database behind.
    database_.reset();
    if (!readConfiguration()) return false;

    const DatabaseLocation location = databaseLocation(configuration_);
    const std::string& path = location.shown;
    std::error_code ignored;
    // Only a file has to exist beforehand; an empty file means hostPath could not map the
    // configured path.
    if (!location.server && (location.file.empty() || !std::filesystem::is_regular_file(location.file, ignored))) {
        reportMessage(path + InvalidPathMessage);
        configuration_.usable = false;
        return false;
    }

    try {
        database_ = openDatabaseAt(location, false);
    } catch (const runtime::RuntimeError& e) {
        // An object not set or an invalid use of Null on the way was passed over, as it always was.
        if (e.number() != runtime::err::ObjectNotSet && e.number() != runtime::err::InvalidUseOfNull) {
            // These two errors leave the usable flag set and database_ null, so openDatabase still
            // returns false, but without a message.
            reportMessage(configuration_.databaseKind != DatabaseKindAccess ? std::string(ServerConnectionMessage)
                                                                            : e.description());
            configuration_.usable = false;
        }
    }
    // A database that opened but cannot be updated is kept and counted as open; the message is
    // only a warning.
    if (database_ && !database_->Updatable()) reportMessage(path + ReadOnlyDatabaseMessage);
    return database_ != nullptr;
}

void QMQuill::closeDatabase() {
    // A failing Close is passed over, and the handle is dropped either way.
    if (database_) runtime::skipErrors([&] { database_->Close(); });
    database_.reset();
}

std::string QMQuill::newUniqueCode() { return common::newUniqueCode(database_.get()); }

void QMQuill::reportMessage(const runtime::Variant& message) {
    if (reportsInPlainBox(component_))
        reportInPlainBox(message);
    else
        common::reportMessage(message, configuration_.productTitle);
}

void QMQuill::writeComFile(std::string_view message) const {
    writeDatedLog(configuration_.dataDrive, "CM", message);
}

void QMQuill::writeMailLog(std::string_view message) const { writeDatedLog(configuration_.dataDrive, "WO", message); }

void QMQuill::writeInspectorLog(std::string_view message) const {
    writeDatedLog(configuration_.localDrive, "NT", message);
}

}  // namespace common
