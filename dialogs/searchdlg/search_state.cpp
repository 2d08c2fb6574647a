#include "dialogs/searchdlg/search_state.h"

namespace searchdlg {

SearchState& searchState() {
    static SearchState state;
    return state;
}

}  // namespace searchdlg
