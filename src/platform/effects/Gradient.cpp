/*
 * Blends colour keys and alpha keys, held as two separate lists, into one colour for a time from 0
 * to 1. The constructor fills empty lists, then clamps and sorts both; Evaluate relies on this,
 * since Sample reads the first and last key without checking and takes neighbours in the list as
 * neighbours in time.
 */
#include "platform/effects/Gradient.hpp"

#include <algorithm>
#include <glm/common.hpp>

namespace rr {
namespace {

template <class Key>
void Order(std::vector<Key>& keys) {
    // Clamping comes first, so keys pushed onto the same end tie, and the stable sort keeps them
    // in the order given.
    for (Key& k : keys) k.time = std::clamp(k.time, 0.0f, 1.0f);
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}

// The value of sorted keys at t, by `Value(key)`, linear between neighbours.
template <class Key, class Get>
auto Sample(const std::vector<Key>& keys, float t, Get value) {
    // Two keys at 0.5 make a hard step: t = 0.5 takes the first one's value, anything above starts
    // from the second.
    auto after = std::find_if(keys.begin(), keys.end(), [t](const Key& k) { return k.time >= t; });
    if (after == keys.begin()) return value(keys.front());
    if (after == keys.end()) return value(keys.back());
    const Key& before = *(after - 1);
    const float span = after->time - before.time;
    // Keys at 0.2 and 0.6 with t = 0.3 give f = 0.25.
    const float f = span > 0.0f ? (t - before.time) / span : 1.0f;
    return glm::mix(value(before), value(*after), f);
}

}  // namespace

Gradient::Gradient() : Gradient({}, {}) {}

Gradient::Gradient(std::vector<ColorKey> colors, std::vector<AlphaKey> alphas)
    : colors_(std::move(colors)), alphas_(std::move(alphas)) {
    if (colors_.empty()) colors_.push_back({0.0f, glm::vec3(1.0f)});
    if (alphas_.empty()) alphas_.push_back({0.0f, 1.0f});
    Order(colors_);
    Order(alphas_);
}

Gradient Gradient::Between(glm::vec4 from, glm::vec4 to) {
    return Gradient({{0.0f, glm::vec3(from)}, {1.0f, glm::vec3(to)}}, {{0.0f, from.a}, {1.0f, to.a}});
}

glm::vec4 Gradient::Evaluate(float t) const {
    t = std::clamp(t, 0.0f, 1.0f);
    const glm::vec3 color = Sample(colors_, t, [](const ColorKey& k) { return k.color; });
    const float alpha = Sample(alphas_, t, [](const AlphaKey& k) { return k.alpha; });
    return glm::vec4(color, alpha);
}

}  // namespace rr
