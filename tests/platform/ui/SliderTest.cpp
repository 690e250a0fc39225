/*
 * Sets slider values, limits and whole-number mode, and checks the value that results and the
 * changes that listeners are told of. A new value is fitted to the range before it is compared
 * with the old one, so listeners hear fitted values and nothing when the fit ends where it began.
 * Changing a limit sends the current value through the same fit.
 */
#include "platform/ui/Slider.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "platform/core/Log.hpp"
#include "UiFixture.hpp"

namespace rr {
namespace {

class SliderTest : public test::UiTest {
protected:
    SliderTest() {
        slider.AddListener([this](float v) { heard.push_back(v); });
    }

    Slider& slider = Widget<Slider>(canvasObject, "Volume", {100, 100, 200, 20});
    std::vector<float> heard;
};

struct FitCase {
    float minValue, maxValue;
    bool wholeNumbers;
    float set, expected;
};

class SliderFits : public SliderTest, public ::testing::WithParamInterface<FitCase> {};

TEST_P(SliderFits, ClampsAndRoundsTheValue) {
    const FitCase& c = GetParam();
    // Limits and rounding are set before the value, so the value under test meets the finished
    // range. In the case {1, 0} the minimum ends up above the maximum, and 2 still comes out as 1.
    slider.SetMaxValue(c.maxValue);
    slider.SetMinValue(c.minValue);
    slider.SetWholeNumbers(c.wholeNumbers);
    slider.SetValue(c.set);
    EXPECT_FLOAT_EQ(slider.Value(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Ranges, SliderFits,
    ::testing::Values(FitCase{0, 1, false, 0.25f, 0.25f}, FitCase{0, 1, false, 1.5f, 1.0f},
                      FitCase{0, 1, false, -2.0f, 0.0f}, FitCase{0, 10, true, 3.4f, 3.0f},
                      FitCase{0, 10, true, 3.6f, 4.0f}, FitCase{0, 10, true, 12.0f, 10.0f},
                      FitCase{-5, 5, false, -7.0f, -5.0f},
                      FitCase{1, 0, false, 2.0f, 1.0f},  // a range set backwards still holds it
                      FitCase{0, 1, false, std::numeric_limits<float>::infinity(), 1.0f}));

TEST_F(SliderTest, ListenersHearOnlyRealChanges) {
    slider.SetValue(0.5f);
    slider.SetValue(0.5f);
    slider.SetValue(3.0f);
    slider.SetValue(7.0f);  // clamped to 1 again: no change
    slider.SetValueWithoutNotify(0.2f);
    // The second 0.5 and the 7 change nothing, and 0.2 was set silently, so two entries remain.
    EXPECT_EQ(heard, (std::vector<float>{0.5f, 1.0f}));
    EXPECT_FLOAT_EQ(slider.Value(), 0.2f);
}

TEST_F(SliderTest, NarrowingTheRangeRefitsTheValueAndTellsTheListeners) {
    slider.SetValue(0.8f);
    slider.SetMaxValue(0.5f);
    EXPECT_FLOAT_EQ(slider.Value(), 0.5f);
    EXPECT_EQ(heard, (std::vector<float>{0.8f, 0.5f}));
}

TEST_F(SliderTest, ListenersAddedOrRemovedWhileNotifiedTakeEffectNextTime) {
    std::vector<float> late;
    // Both ids start at 0, which stands for no listener yet; the check on added relies on
    // AddListener returning a non-zero id.
    int removed = 0;
    int added = 0;
    slider.AddListener([&](float) {
        slider.RemoveListener(removed);
        // Added once only, or each notification would add another listener.
        if (!added) added = slider.AddListener([&](float v) { late.push_back(v); });
    });
    removed = slider.AddListener([&](float v) { late.push_back(-v); });
    slider.SetValue(0.3f);
    // The removed listener came later in the list and is skipped at once, or late would hold -0.3.
    // The one just added isn't called until the next change.
    EXPECT_TRUE(late.empty());
    slider.SetValue(0.6f);
    EXPECT_EQ(late, std::vector<float>{0.6f});
    EXPECT_TRUE(slider.RemoveListener(added));
    slider.SetValue(0.9f);
    EXPECT_EQ(late, std::vector<float>{0.6f});
}

TEST_F(SliderTest, ANanIsRefusedWithAnErrorLine) {
    slider.SetValue(0.4f);
    slider.SetValue(std::nanf(""));
    slider.SetMaxValue(std::nanf(""));
    // A NaN compares false with both limits and could slip through a clamp, so it is refused and
    // the old value and maximum stay.
    EXPECT_FLOAT_EQ(slider.Value(), 0.4f);
    EXPECT_FLOAT_EQ(slider.MaxValue(), 1.0f);
    EXPECT_TRUE(Log::Contains("Slider on Canvas/Volume: value is not a number"));
    EXPECT_TRUE(Log::Contains("Slider on Canvas/Volume: maximum is not a number"));
}

TEST_F(SliderTest, NormalizedValueSpansTheRange) {
    slider.SetMinValue(-10);
    slider.SetMaxValue(30);
    slider.SetNormalizedValue(0.25f);
    // The span is 40, so a quarter of it above -10 is 0. Likewise 20 lies 30 above the minimum,
    // and 30 / 40 = 0.75.
    EXPECT_FLOAT_EQ(slider.Value(), 0.0f);
    slider.SetValue(20);
    EXPECT_FLOAT_EQ(slider.NormalizedValue(), 0.75f);
    // Both limits are now -10. The range has no length, and the normalized value is 0 instead of 0
    // / 0.
    slider.SetMaxValue(-10);
    EXPECT_FLOAT_EQ(slider.NormalizedValue(), 0.0f);
}

}  // namespace
}  // namespace rr
