#include "platform/dao/detail/connection.h"

#include "platform/dao/detail/names.h"
#include "platform/runtime/error.h"
#include "platform/runtime/jet_errors.h"

namespace dao::detail {

namespace {

constexpr std::size_t MaxTranslations = 512;
// Selects of a known shape kept by their text too, for those asked again (a code's row).
constexpr std::size_t MaxShapedTexts = 256;

}  // namespace

void Connection::detach() {
    if (users_ > 0 && --users_ == 0) close();
}

void Connection::forgetTranslations() {
    translations_.clear();
    shapes_.clear();
    shapedTexts_.clear();
}

void Connection::reloadSchema() {
    if (!isOpen()) runtime::raise(runtime::err::ObjectInvalid);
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

const Translation& Connection::translate(std::string_view sql) {
    if (!isOpen()) runtime::raise(runtime::err::ObjectInvalid);
    std::string key(sql);
    if (auto it = translations_.find(key); it != translations_.end()) return it->second;
    if (auto it = shapedTexts_.find(key); it != shapedTexts_.end()) return it->second;
    retired_.clear();
    if (auto select = shapeOf(sql)) {
        // The numbers too when every one is a value; else the texts alone.
        for (const bool numbers : {true, false}) {
            if (numbers && select->numbers.empty()) continue;
            if (!numbers && select->texts.empty()) continue;
            if (const Translation* shared = ofShape(numbers ? select->withNumbers : select->ofTexts, sql, numbers,
                                                    select->texts.size() + (numbers ? select->numbers.size() : 0))) {
                if (shapedTexts_.size() >= MaxShapedTexts) shapedTexts_.clear();
                Translation& translation = shapedTexts_.emplace(std::move(key), *shared).first->second;
                translation.parameters = literalParametersOf(*select, numbers);
                return translation;
            }
        }
    }
    Translation translation = detail::translate(sql, *this);
    retired_.clear();
    if (translations_.size() >= MaxTranslations) translations_.clear();
    return translations_.emplace(std::move(key), std::move(translation)).first->second;
}

const Translation* Connection::ofShape(const std::string& shape, std::string_view sql, bool numbers,
                                       std::size_t literals) {
    auto known = shapes_.find(shape);
    if (known == shapes_.end()) {
        if (shapes_.size() >= MaxTranslations) shapes_.clear();
        std::optional<Translation> lifted = translateWithLiteralParameters(sql, *this, numbers);
        retired_.clear();
        // A literal that is not a parameter holds the translation to itself.
        if (lifted && lifted->parameters.size() != literals) lifted.reset();
        known = shapes_.emplace(shape, std::move(lifted)).first;
    }
    return known->second ? &*known->second : nullptr;
}

}  // namespace dao::detail
