#pragma once

#include <functional>
#include <vector>

namespace rr {

// A scene load or unload under way. Its progress rises over several frames; a load stops
// at 0.9 until its scene may be activated, then completes with progress 1.
class AsyncOperation {
public:
    float Progress() const { return progress_; }
    bool IsDone() const { return done_; }
    bool allowSceneActivation = true;
    void OnCompleted(std::function<void()> callback);

private:
    friend class World;
    void Complete();

    float progress_ = 0.0f;
    bool done_ = false;
    std::vector<std::function<void()>> completed_;
};

}  // namespace rr
