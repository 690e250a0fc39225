#include "scenes/GameBuild.hpp"

namespace rr {

BuildTable GameBuild() {
    // Filled as the game's scenes arrive: loading (0), persistent (1), menu (2),
    // gameplay (3), message dialog (4), then one scene per level from index 5.
    return {};
}

}  // namespace rr
