#include "common/component_database.h"

namespace common {

void ComponentDatabase::setDaoDatabase(dao::DatabasePtr database) {
    // A database this component opened itself is closed before the caller's takes its place.
    if (openedHere_) unload();
    quill_.setDatabase(std::move(database));
    passed_ = true;
}

bool ComponentDatabase::load() {
    if (passed_) return quill_.readConfiguration();
    if (openedHere_) unload();
    openedHere_ = quill_.openDatabase();
    return quill_.configurationUsable();
}

void ComponentDatabase::unload() {
    if (!openedHere_) return;
    quill_.closeDatabase();
    openedHere_ = false;
}

}  // namespace common
