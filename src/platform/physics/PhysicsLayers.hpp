#pragma once

#include <cstdint>

namespace rr {

// Layer masks for ray casts: bit n stands for SceneObject layer n.
using LayerMask = std::uint32_t;
constexpr LayerMask kAllLayers = 0xFFFFFFFFu;
constexpr LayerMask LayerBit(int layer) { return (layer >= 0 && layer < 32) ? (1u << layer) : 0u; }

// Bullet broadphase groups. Static geometry never pairs with static geometry or triggers;
// triggers pair only with bodies that move, so wheel rays and track pieces never see them.
namespace PhysicsGroup {
constexpr int kDynamic = 1;
constexpr int kStatic = 2;
constexpr int kKinematic = 4;
constexpr int kTrigger = 32;
constexpr int kDynamicMask = kDynamic | kStatic | kKinematic | kTrigger;
constexpr int kKinematicMask = kDynamic | kTrigger;
constexpr int kStaticMask = kDynamic;
constexpr int kTriggerMask = kDynamic | kKinematic;
}  // namespace PhysicsGroup

}  // namespace rr
