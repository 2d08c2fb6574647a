#include "platform/outlook/detail/compiled_filter.h"

#include "platform/outlook/detail/store_schema.h"
#include "platform/outlook/detail/store_state.h"
#include "platform/outlook/filter.h"
#include "platform/outlook/item_kind.h"
#include "platform/outlook/property_catalog.h"
#include "platform/runtime/convert.h"
#include "platform/runtime/error.h"
#include "platform/runtime/text.h"

namespace outlook::detail {

namespace {

struct Field {
    int scope;  // 0 standard, 1 user
    std::string key;
    ValueType type;
};

class Compiler {
public:
    Compiler(StoreState& state, std::int64_t folderId)
        : state_(state), folderId_(folderId), kind_(kindOfItemType(state.folderRow(folderId).itemType)) {}

    // The parameters follow the text left to right, so the left side is compiled first. Only a
    // comparison every match must meet (joined by And from the top) may drive the query.
    std::string compile(const filter::Node& node, bool required) {
        if (node.kind == filter::Node::Kind::Comparison) return comparison(node, required);
        const bool and_ = node.kind == filter::Node::Kind::And;
        const std::string left = compile(*node.left, required && and_);
        if (node.kind == filter::Node::Kind::Not) return "(NOT " + left + ")";
        const std::string right = compile(*node.right, required && and_);
        return "(" + left + (and_ ? " AND " : " OR ") + right + ")";
    }

    std::vector<SqlParameter> parameters;
    bool indexed = false;

private:
    Field resolve(const std::string& name) {
        if (const StandardProperty* known = findStandardProperty(kind_, name)) {
            return {0, runtime::foldCase(known->name), known->type};
        }
        if (auto type = state_.fieldType(folderId_, name)) return {1, runtime::foldCase(name), valueTypeOf(*type)};
        runtime::raise(runtime::err::UnknownProperty,
                       "The property \"" + name + "\" in the condition is not known to the folder.");
    }

    // The value of the filter as the column holds it: folded text, or a number.
    SqlParameter literal(const runtime::Variant& value, ValueType type) {
        try {
            switch (type) {
            case ValueType::Text: return runtime::foldCase(runtime::toText(value));
            case ValueType::Boolean: return runtime::toBoolean(value) ? 1.0 : 0.0;
            case ValueType::Date: return runtime::toDate(value).serial;
            case ValueType::Long:
            case ValueType::Double: return runtime::toDouble(value);
            }
        } catch (const runtime::RuntimeError&) {
            runtime::raise(runtime::err::TypeMismatch, "The value " + runtime::toText(value) + " in the condition does not fit its field.");
        }
        return std::string();
    }

    std::string comparison(const filter::Node& node, bool required) {
        const Field field = resolve(node.field);
        const bool text = field.type == ValueType::Text;
        // A long text has no key (filterKey), and is folded when it is compared.
        const std::string column = text ? "coalesce(key, fold_case(text))" : "num";
        const SqlParameter value = literal(node.value, field.type);
        const SqlParameter fallback = literal(defaultValue(field.type), field.type);
        const bool keyed = text && std::get<std::string>(value).size() <= KeyedTextBytes;
        if (required && keyed && node.op == filter::Operator::Equal && value != fallback) {
            // Only items that hold the value can match: the index of values finds them.
            indexed = true;
            parameters.insert(parameters.end(), {std::int64_t{field.scope}, field.key, value});
            return "i.id IN (SELECT item_id FROM item_props WHERE scope = ? AND name_key = ? AND key = ?)";
        }
        // Otherwise each item of the folder is tested through its own property row.
        static const char* const operators[] = {"=", "<>", "<", ">", "<=", ">="};
        parameters.insert(parameters.end(), {std::int64_t{field.scope}, field.key, fallback, value});
        return "(coalesce((SELECT " + column +
               " FROM item_props WHERE item_id = i.id AND scope = ? AND name_key = ?), ?) " +
               operators[static_cast<int>(node.op)] + " ?)";
    }

    StoreState& state_;
    std::int64_t folderId_;
    ItemKind kind_;
};

}  // namespace

std::shared_ptr<const CompiledFilter> compileFilter(StoreState& state, std::int64_t folderId, std::string_view filter) {
    const auto tree = filter::parse(filter);
    Compiler compiler(state, folderId);
    auto compiled = std::make_shared<CompiledFilter>();
    compiled->sql = compiler.compile(*tree, true);
    compiled->parameters = std::move(compiler.parameters);
    compiled->indexed = compiler.indexed;
    return compiled;
}

int bindParameters(Statement& statement, int first, const CompiledFilter& filter) {
    for (const auto& parameter : filter.parameters) {
        std::visit([&](const auto& value) { statement.bind(first, value); }, parameter);
        ++first;
    }
    return first;
}

}  // namespace outlook::detail
