#include "ads/AppPlatformInit.hpp"

#include <string>

#include "ads/AdServices.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/MainThreadQueue.hpp"
#include "platform/sdk/AppPlatform.hpp"

namespace rr {

void AppPlatformInit::OnStart() {
    AppPlatform* platform = &AdServices::Platform();
    // Nothing of this component is captured: it may be gone when the answer comes.
    platform->CheckAndFixDependenciesAsync([platform](DependencyStatus status) {
        if (status == DependencyStatus::Available) {
            platform->DefaultApp();
            return;
        }
        const std::string line =
            std::string("Could not resolve all app platform dependencies: ") + DependencyStatusName(status);
        MainThreadQueue::Post([line] { Log::Error(line); });
    });
}

}  // namespace rr
