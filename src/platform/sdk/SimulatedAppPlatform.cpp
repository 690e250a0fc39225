#include "platform/sdk/SimulatedAppPlatform.hpp"

#include <chrono>
#include <exception>
#include <string>

#include "platform/core/EngineState.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/MainThreadQueue.hpp"

namespace rr {

SimulatedAppPlatform::SimulatedAppPlatform(Options options) : result_(options.result), latency_(options.latency) {}
SimulatedAppPlatform::SimulatedAppPlatform() : SimulatedAppPlatform(Options{}) {}
SimulatedAppPlatform::~SimulatedAppPlatform() { WaitForChecks(); }

void SimulatedAppPlatform::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) {
    ++started_;
    const auto delay = std::chrono::duration<double>(latency_);
    const DependencyStatus result = result_.load();
    // The answer posts to the queue of the world that asked. That state outlives the check:
    // the platform is installed in it, and joins its checks when it goes.
    EngineState* asking = &EngineState::Current();
    std::lock_guard lock(mutex_);
    checks_.emplace_back([delay, result, asking, done = std::move(done)] {
        EngineState::Scope scope(*asking);
        std::this_thread::sleep_for(delay);
        try {
            if (done) done(result);
        } catch (const std::exception& e) {
            // The log belongs to the main thread.
            MainThreadQueue::Post([what = std::string(e.what())] { Log::Exception("Dependency check: " + what); });
        }
    });
}

const PlatformApp& SimulatedAppPlatform::DefaultApp() {
    std::lock_guard lock(mutex_);
    if (!app_) app_ = PlatformApp{"[DEFAULT]"};
    return *app_;
}

void SimulatedAppPlatform::SetResult(DependencyStatus result) { result_ = result; }

void SimulatedAppPlatform::WaitForChecks() {
    std::vector<std::thread> checks;
    {
        std::lock_guard lock(mutex_);
        checks.swap(checks_);
    }
    for (auto& check : checks)
        if (check.joinable()) check.join();
}

int SimulatedAppPlatform::ChecksStarted() const { return started_; }

bool SimulatedAppPlatform::DefaultAppMade() const {
    std::lock_guard lock(mutex_);
    return app_.has_value();
}

}  // namespace rr
