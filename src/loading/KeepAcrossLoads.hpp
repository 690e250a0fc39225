#pragma once

#include "platform/core/Component.hpp"

namespace rr {

// Marks its object (the whole tree from its root) to survive scene loads, before its first
// frame. The classic edition keeps its long-lived services this way, on the boot scene's
// objects, since its single-mode loads replace every scene, the boot scene included.
class KeepAcrossLoads : public Component {
protected:
    void OnStart() override;
};

}  // namespace rr
