#pragma once

#include <functional>
#include <memory>
#include <string>

namespace rr {

// Values as the app-platform service numbers them; 0 means every dependency is there.
enum class DependencyStatus {
    Available = 0,
    UnavailableDisabled = 1,
    UnavailableInvalid = 2,
    UnavailableMissing = 3,
    UnavailablePermission = 4,
    UnavailableUpdateRequired = 5,
    UnavailableUpdating = 6,
    UnavailableOther = 7,
};
const char* DependencyStatusName(DependencyStatus status);

struct PlatformApp {
    std::string name;
};

// The app-platform service: a check (and fix) of the services it needs on the device, then
// its default app. Thread-safe: the check's completion may run on another thread.
class AppPlatform {
public:
    virtual ~AppPlatform() = default;

    // `done` runs once, possibly on another thread, with the resulting status.
    virtual void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) = 0;
    // Sets the default app up on first use; the same app every time.
    virtual const PlatformApp& DefaultApp() = 0;

    // The service the game uses; null until one is installed. Install on the main thread,
    // before anything asks for it.
    static AppPlatform* Current();
    static void Install(std::shared_ptr<AppPlatform> platform);
};

}  // namespace rr
