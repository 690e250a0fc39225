#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "platform/sdk/AppPlatform.hpp"

namespace rr {

// The app-platform service of this build. The dependency check runs on a thread of its own
// and answers after `latency` seconds with the configured status, from that thread. The
// default app is made once, under a lock. Destroying the service waits for its checks.
class SimulatedAppPlatform : public AppPlatform {
public:
    struct Options {
        DependencyStatus result = DependencyStatus::Available;
        double latency = 0.05;
    };

    explicit SimulatedAppPlatform(Options options);
    SimulatedAppPlatform();
    ~SimulatedAppPlatform() override;

    void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) override;
    const PlatformApp& DefaultApp() override;

    // Controls and inspection.
    void SetResult(DependencyStatus result);
    // Blocks until every check started so far has answered.
    void WaitForChecks();
    int ChecksStarted() const;
    bool DefaultAppMade() const;

private:
    std::atomic<DependencyStatus> result_;
    double latency_;
    mutable std::mutex mutex_;
    std::vector<std::thread> checks_;
    std::optional<PlatformApp> app_;
    std::atomic<int> started_{0};
};

}  // namespace rr
