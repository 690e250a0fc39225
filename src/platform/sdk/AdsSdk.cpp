/*
 * Holds the installed ads service as a shared pointer in the engine state; Current lends it
 * without ownership, so replacing it may end that pointer's life.
 */
#include "platform/sdk/AdsSdk.hpp"

#include "platform/core/EngineState.hpp"

namespace rr {
namespace {
struct Installed {
    static constexpr bool kKeptAcrossRuns = true;
    std::shared_ptr<AdsSdk> sdk;
};

std::shared_ptr<AdsSdk>& installed() { return EngineState::Current().Get<Installed>().sdk; }
}  // namespace

AdsSdk* AdsSdk::Current() { return installed().get(); }
void AdsSdk::Install(std::shared_ptr<AdsSdk> sdk) { installed() = std::move(sdk); }

}  // namespace rr
