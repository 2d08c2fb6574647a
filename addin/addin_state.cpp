/*
 * Hands out the one AddInState, made on first use and kept for the process.
 */
#include "addin/addin_state.h"

namespace addin {

AddInState& addInState() {
    static AddInState state;
    return state;
}

}  // namespace addin
