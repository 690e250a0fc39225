#pragma once

#include "platform/core/Scene.hpp"

namespace rr {

// Build index 4: the message dialog, loaded on top of the menu or a level.
class MessageDialogScene {
public:
    static constexpr int kSortOrder = 50;
    static void Build(Scene& scene);
};

}  // namespace rr
