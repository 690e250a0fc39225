/*
 * Runs the declarations of the engine's component types and then of the game's own component
 * groups, behind one process-wide flag. A caller that arrives during the first run waits until it
 * is done, and if that run throws, the next call tries again.
 */
#include "scenes/GameComponentTypes.hpp"

#include <mutex>

#include "platform/document/PlatformComponentTypes.hpp"
#include "scenes/ClassicDataComponentTypes.hpp"
#include "scenes/ClassicGarageComponentTypes.hpp"
#include "scenes/ClassicLoadingComponentTypes.hpp"
#include "scenes/ClassicMenuComponentTypes.hpp"
#include "scenes/ClassicRunComponentTypes.hpp"
#include "scenes/FrontEndComponentTypes.hpp"
#include "scenes/LevelRunComponentTypes.hpp"

namespace rr {

void GameComponentTypes::Register() {
    static std::once_flag once;
    std::call_once(once, [] {
        PlatformComponentTypes::Register();
        FrontEndComponentTypes::Declare();
        LevelRunComponentTypes::Declare();
        ClassicGarageComponentTypes::Declare();
        ClassicDataComponentTypes::Declare();
        ClassicLoadingComponentTypes::Declare();
        ClassicMenuComponentTypes::Declare();
        ClassicRunComponentTypes::Declare();
    });
}

}  // namespace rr
