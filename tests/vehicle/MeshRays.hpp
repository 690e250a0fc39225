/*
 * Tests a line of sight against a mesh by brute force, solving the Möller–Trumbore ray-triangle
 * equations for one indexed triangle after another until one blocks it.
 */
#pragma once

#include <cmath>
#include <cstddef>
#include <glm/geometric.hpp>

#include "platform/render/Mesh.hpp"

namespace rr::test {

// Whether the segment from `from` to `to` passes through a triangle of `mesh` before it
// gets there.
inline bool Blocked(const Mesh& mesh, glm::vec3 from, glm::vec3 to) {
    const glm::vec3 dir = to - from;
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const glm::vec3 a = mesh.positions[mesh.indices[i]], b = mesh.positions[mesh.indices[i + 1]],
                        c = mesh.positions[mesh.indices[i + 2]];
        const glm::vec3 e1 = b - a, e2 = c - a, p = glm::cross(dir, e2);
        const float det = glm::dot(e1, p);
        // Near zero the segment runs parallel to the triangle or the triangle has no area; either
        // sign of det passes, so back faces block too.
        if (std::abs(det) < 1e-9f) continue;
        const glm::vec3 s = from - a;
        const float u = glm::dot(s, p) / det;
        if (u < 0.0f || u > 1.0f) continue;
        const glm::vec3 q = glm::cross(s, e1);
        const float v = glm::dot(dir, q) / det;
        if (v < 0.0f || u + v > 1.0f) continue;
        const float t = glm::dot(e2, q) / det;
        // t is a fraction of the segment, so a surface touching either end does not block: over 30
        // units the last 0.03 is ignored.
        if (t > 1e-4f && t < 0.999f) return true;
    }
    return false;
}

}  // namespace rr::test
