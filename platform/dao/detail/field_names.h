#pragma once
// The fields of a select found by name without regard to case, as Fields::Item finds them: the
// field called so, else the first field of a join ("T.Name") named so after its table. Made once
// for a translation and shared by every record set opened from it.

#include "platform/dao/detail/sql_translator.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace dao::detail {

class FieldNames {
public:
    explicit FieldNames(const std::vector<ResultField>& fields);
    // The field's place in the select list; none for a name no field answers to.
    std::optional<std::size_t> find(std::string_view name) const;

private:
    // Keys are names folded (nameKey); a plain ASCII name is looked up as it is, folded as it is
    // hashed and compared.
    struct FoldedHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const;
    };
    struct FoldedEqual {
        using is_transparent = void;
        bool operator()(std::string_view a, std::string_view b) const;
    };
    using Index = std::unordered_map<std::string, std::size_t, FoldedHash, FoldedEqual>;

    std::optional<std::size_t> find(const Index& index, std::string_view name) const;

    Index named_;         // by the field's whole name
    Index afterTable_;    // by what follows the last dot of a joined field's name
};

}  // namespace dao::detail
