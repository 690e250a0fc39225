#include "platform/sdk/SdkTimers.hpp"

#include <algorithm>
#include <exception>
#include <string>
#include <vector>

#include "platform/core/Clock.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/MainThreadQueue.hpp"

namespace rr {

struct SdkTimers::State {
    struct Timer {
        double due;
        std::uint64_t order;
        std::function<void()> callback;
    };
    std::vector<Timer> timers;
    std::uint64_t nextOrder = 0;
    std::uint64_t generation = 0;  // bumped by Clear and on destruction
    bool pumpPosted = false;
};

namespace {
// Float noise in the accumulated clock must not hold a result back a frame.
constexpr double kSlack = 1e-9;
}  // namespace

SdkTimers::SdkTimers() : state_(std::make_shared<State>()) {}
SdkTimers::~SdkTimers() { Clear(); }

void SdkTimers::After(double seconds, std::function<void()> callback) {
    if (!callback) return;
    state_->timers.push_back({Time::UnscaledNow() + std::max(0.0, seconds), state_->nextOrder++, std::move(callback)});
    PostPump(state_);
}

size_t SdkTimers::Pending() const { return state_->timers.size(); }

void SdkTimers::Clear() {
    state_->timers.clear();
    ++state_->generation;
}

void SdkTimers::PostPump(const std::shared_ptr<State>& state) {
    if (state->pumpPosted) return;
    state->pumpPosted = true;
    MainThreadQueue::Post([weak = std::weak_ptr<State>(state)] { Pump(weak); });
}

// Runs, in order, the callbacks that were due when the pump began; callbacks they schedule
// wait at least until the next frame.
void SdkTimers::Pump(const std::weak_ptr<State>& weak) {
    std::shared_ptr<State> state = weak.lock();
    if (!state) return;
    state->pumpPosted = false;
    const double now = Time::UnscaledNow() + kSlack;
    const std::uint64_t scheduledBefore = state->nextOrder;
    std::vector<State::Timer> due;
    auto& timers = state->timers;
    for (auto it = timers.begin(); it != timers.end();) {
        if (it->due <= now && it->order < scheduledBefore) {
            due.push_back(std::move(*it));
            it = timers.erase(it);
        } else {
            ++it;
        }
    }
    std::sort(due.begin(), due.end(), [](const State::Timer& a, const State::Timer& b) {
        return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    // Keep pumping while anything is left, even if a callback below throws.
    if (!timers.empty()) PostPump(state);
    const std::uint64_t generation = state->generation;
    for (auto& timer : due) {
        if (state->generation != generation) return;  // cleared by a callback
        try {
            timer.callback();
        } catch (const std::exception& e) {
            Log::Exception(std::string("Service callback: ") + e.what());
        } catch (...) {
            Log::Exception("Service callback: unknown exception");
        }
    }
    if (!state->timers.empty()) PostPump(state);
}

}  // namespace rr
