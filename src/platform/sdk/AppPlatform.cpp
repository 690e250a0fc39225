/*
 * Keeps the installed app-platform service in the engine state and names dependency statuses for
 * display. Install replaces the shared pointer, and Current hands out a plain pointer that does
 * not keep the service alive.
 */
#include "platform/sdk/AppPlatform.hpp"

#include "platform/core/EngineState.hpp"

namespace rr {
namespace {
// The unnamed namespace makes this a type of its own, distinct from the Installed structs of the
// other services, which the engine state also looks up by type.
struct Installed {
    static constexpr bool kKeptAcrossRuns = true;
    std::shared_ptr<AppPlatform> platform;
};

std::shared_ptr<AppPlatform>& installed() { return EngineState::Current().Get<Installed>().platform; }
}  // namespace

const char* DependencyStatusName(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available: return "Available";
        case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
        case DependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
        case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
        case DependencyStatus::UnavailablePermission: return "UnavailablePermission";
        case DependencyStatus::UnavailableUpdateRequired: return "UnavailableUpdateRequired";
        case DependencyStatus::UnavailableUpdating: return "UnavailableUpdating";
        case DependencyStatus::UnavailableOther: return "UnavailableOther";
    }
    // For a number outside 0 to 7, such as a cast 8.
    return "Unknown";
}

AppPlatform* AppPlatform::Current() { return installed().get(); }
void AppPlatform::Install(std::shared_ptr<AppPlatform> platform) { installed() = std::move(platform); }

}  // namespace rr
