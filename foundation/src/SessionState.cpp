/*
 * Gives one SessionState, built on first use and shared program-wide.
 */
#include "foundation/SessionState.h"

namespace korvalen {

SessionState& Session() {
    static SessionState state;
    return state;
}

}  // namespace korvalen
