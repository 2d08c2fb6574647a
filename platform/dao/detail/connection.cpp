/*
 * Keeps a connection's knowledge of the tables, keyed by nameKey, and two caches of translations.
 * One is keyed by a statement's exact text. The other is keyed by a select's shape, so selects
 * that differ only in their literals share one translation that takes those literals as
 * parameters. translate looks in the text cache, then the shape cache, then translates in full.
 * reloadSchema empties both caches.
 */
#include "platform/dao/detail/connection.h"

#include "platform/dao/detail/names.h"
#include "platform/runtime/error.h"
#include "platform/runtime/jet_errors.h"

namespace dao::detail {

namespace {

// Bounds both the plain entries of texts_ and the number of shapes.
constexpr std::size_t MaxTranslations = 512;
// Selects of a known shape kept by their text too, for those asked again (a code's row).
constexpr std::size_t MaxShapedTexts = 256;

}  // namespace

void Connection::detach() {
    // The count never goes below zero, and only the step from one user to none closes.
    if (users_ > 0 && --users_ == 0) close();
}

void Connection::forgetTranslations() {
    texts_.clear();
    shapedTexts_ = 0;
    shapes_.clear();
}

void Connection::reloadSchema() {
    if (!isOpen()) runtime::raise(runtime::err::ObjectInvalid);
    // Replaced table records go to retired_ rather than away, since a translation under way may
    // still point into them; translate clears it once a translation ends.
    for (auto& [name, info] : tables_) retired_.push_back(info);
    tables_.clear();
    forgetTranslations();
    for (auto& info : loadTables()) {
        info->index();
        const std::string key = nameKey(info->name);
        tables_[key] = std::move(info);
    }
    schemaLoaded_ = true;
}

// A miss on a loaded schema reloads it, so a table made elsewhere is found; a name no table has
// reloads on every call.
const TableInfo* Connection::table(std::string_view name) {
    const std::string key = nameKey(name);
    if (schemaLoaded_) {
        if (auto it = tables_.find(key); it != tables_.end()) return it->second.get();
    }
    reloadSchema();
    if (auto it = tables_.find(key); it != tables_.end()) return it->second.get();
    return nullptr;
}

std::vector<const TableInfo*> Connection::tables() {
    if (!schemaLoaded_) reloadSchema();
    std::vector<const TableInfo*> out;
    for (const auto& [name, info] : tables_) out.push_back(info.get());
    return out;
}

Translated Connection::translate(std::string_view sql) {
    if (!isOpen()) runtime::raise(runtime::err::ObjectInvalid);
    std::string text(sql);
    if (auto it = texts_.find(text); it != texts_.end()) return it->second;
    // No translation is under way here, so tables retired earlier may go.
    retired_.clear();
    if (auto select = shapeOf(sql)) {
        // The numbers too when every one is a value; else the texts alone.
        for (const bool numbers : {true, false}) {
            // Tried first with the numbers as parameters, then with the texts alone. The count
            // passed is how many parameters the shared translation must hold: 2 texts and 1 number
            // give 3 on the first try and 2 on the second.
            if (numbers && select->numbers.empty()) continue;
            if (!numbers && select->texts.empty()) continue;
            if (auto shared = ofShape(numbers ? select->withNumbers : select->ofTexts, sql, numbers,
                                      select->texts.size() + (numbers ? select->numbers.size() : 0)))
                return keep(std::move(text), Translated{std::move(shared), literalParametersOf(*select, numbers)});
        }
    }
    auto translation = std::make_shared<const KeptTranslation>(detail::translate(sql, *this));
    retired_.clear();
    return keep(std::move(text), Translated{std::move(translation), {}});
}

const Translated& Connection::keep(std::string text, Translated translated) {
    const bool shaped = !translated.parameters.empty();
    // A full kind is emptied wholesale, not one entry at a time: with 512 plain entries kept, the
    // next plain one erases every plain entry and leaves the shaped ones. The plain count is the
    // map size less shapedTexts_.
    if (shaped ? shapedTexts_ >= MaxShapedTexts : texts_.size() - shapedTexts_ >= MaxTranslations) {
        std::erase_if(texts_, [&](const auto& entry) { return entry.second.parameters.empty() != shaped; });
        if (shaped) shapedTexts_ = 0;
    }
    if (shaped) ++shapedTexts_;
    return texts_.emplace(std::move(text), std::move(translated)).first->second;
}

std::shared_ptr<const KeptTranslation> Connection::ofShape(const std::string& shape, std::string_view sql, bool numbers,
                                                          std::size_t literals) {
    auto known = shapes_.find(shape);
    // The first select of a shape makes the translation. A null one is kept too, so later selects
    // of that shape go straight to the full translation.
    if (known == shapes_.end()) {
        if (shapes_.size() >= MaxTranslations) shapes_.clear();
        std::optional<Translation> lifted = translateWithLiteralParameters(sql, *this, numbers);
        retired_.clear();
        // A literal that is not a parameter holds the translation to itself.
        std::shared_ptr<const KeptTranslation> kept;
        if (lifted && lifted->parameters.size() == literals) kept = std::make_shared<const KeptTranslation>(std::move(*lifted));
        known = shapes_.emplace(shape, std::move(kept)).first;
    }
    return known->second;
}

}  // namespace dao::detail
