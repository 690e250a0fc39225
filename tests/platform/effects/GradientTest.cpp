/*
 * Checks Gradient by evaluating it at chosen times and comparing the four channels with
 * hand-worked values, colour and alpha having separate keys.
 */
#include "platform/effects/Gradient.hpp"

#include <gtest/gtest.h>

using namespace rr;

namespace {

void ExpectNear(glm::vec4 actual, glm::vec4 expected, float t) {
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(actual[i], expected[i], 1e-5f) << "channel " << i << " at " << t;
}

TEST(GradientTest, EvaluatesAtKeysAndBetweenThem) {
    // Keys out of order on purpose: they are sorted.
    const Gradient g({{1.0f, {0, 0, 1}}, {0.0f, {1, 0, 0}}, {0.5f, {0, 1, 0}}}, {{0.0f, 1.0f}, {1.0f, 0.0f}});
    struct Case {
        float t;
        glm::vec4 expected;
    };
    const Case cases[] = {
        {0.0f, {1, 0, 0, 1}},        {0.25f, {0.5f, 0.5f, 0, 0.75f}}, {0.5f, {0, 1, 0, 0.5f}},
        {0.9f, {0, 0.2f, 0.8f, 0.1f}}, {1.0f, {0, 0, 1, 0}},            {-1.0f, {1, 0, 0, 1}},
        {2.0f, {0, 0, 1, 0}},
    };
    // At 0.9 the time is 0.8 of the way from the green key at 0.5 to the blue one at 1, giving {0,
    // 0.2, 0.8}, while alpha has fallen to 0.1.
    for (const Case& c : cases) ExpectNear(g.Evaluate(c.t), c.expected, c.t);
}

TEST(GradientTest, KeysHoldFlatOutsideTheirRangeAndDefaultToOpaqueWhite) {
    // The lone alpha key gives 0.4 on both sides of it.
    const Gradient inner({{0.25f, {1, 1, 0}}, {0.75f, {0, 1, 1}}}, {{0.5f, 0.4f}});
    ExpectNear(inner.Evaluate(0.1f), {1, 1, 0, 0.4f}, 0.1f);
    ExpectNear(inner.Evaluate(0.9f), {0, 1, 1, 0.4f}, 0.9f);
    ExpectNear(Gradient().Evaluate(0.3f), {1, 1, 1, 1}, 0.3f);
    ExpectNear(Gradient::Between({1, 1, 1, 1}, {0, 0, 0, 0}).Evaluate(0.5f), {0.5f, 0.5f, 0.5f, 0.5f}, 0.5f);
}

}  // namespace
