/*
 * Keeps the installed consent service in the engine state and names consent statuses. Current
 * returns null until Install has stored a service, and its pointer carries no ownership.
 */
#include "platform/sdk/ConsentSdk.hpp"

#include "platform/core/EngineState.hpp"

namespace rr {
namespace {
struct Installed {
    static constexpr bool kKeptAcrossRuns = true;
    std::shared_ptr<ConsentSdk> sdk;
};

std::shared_ptr<ConsentSdk>& installed() { return EngineState::Current().Get<Installed>().sdk; }
}  // namespace

const char* ConsentStatusName(ConsentStatus status) {
    switch (status) {
        case ConsentStatus::Unknown: return "unknown";
        case ConsentStatus::NotRequired: return "not required";
        case ConsentStatus::Required: return "required";
        case ConsentStatus::Obtained: return "obtained";
    }
    // Only a number outside 0 to 3 gets here.
    return "?";
}

ConsentSdk* ConsentSdk::Current() { return installed().get(); }
void ConsentSdk::Install(std::shared_ptr<ConsentSdk> sdk) { installed() = std::move(sdk); }

}  // namespace rr
