#pragma once

#include "platform/core/Scene.hpp"

namespace rr {

// Build index 0: the loading screen with its percentage counter, drawn over everything.
class LoadingScene {
public:
    static constexpr int kSortOrder = 100;
    static void Build(Scene& scene);
};

}  // namespace rr
