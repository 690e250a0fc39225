/*
 * Keeps a slider's value fitted to its range and, in whole-number mode, rounded. Changes to the
 * value, a bound or the mode end in Set, which stores the fitted value and notifies listeners only
 * if it differs from the old one. NaN is refused with an error line.
 */
#include "platform/ui/Slider.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.hpp"

namespace rr {

float Slider::Fit(float value) const {
    // A range set the wrong way round still holds the value between its two ends.
    value = std::clamp(value, std::min(minValue_, maxValue_), std::max(minValue_, maxValue_));
    return wholeNumbers_ ? std::round(value) : value;
}

void Slider::Set(float value, bool notify) {
    if (std::isnan(value)) {
        Log::Error("Slider on " + Obj().Path() + ": value is not a number; keeping " +
                   std::to_string(value_));
        return;
    }
    const float fitted = Fit(value);
    if (fitted == value_) return;
    value_ = fitted;
    if (notify) listeners_.Invoke(*this, "Value changed", value_);
}

float Slider::NormalizedValue() const {
    // Equal ends would divide by zero.
    if (maxValue_ == minValue_) return 0.0f;
    return (value_ - minValue_) / (maxValue_ - minValue_);
}

void Slider::SetNormalizedValue(float normalized) {
    if (std::isnan(normalized)) return Set(normalized, true);  // refused with its error line
    // Also works for a reversed range: from 10 to 0, a normalized 0.25 gives 7.5.
    Set(minValue_ + (maxValue_ - minValue_) * std::clamp(normalized, 0.0f, 1.0f), true);
}

bool Slider::RefuseNan(float bound, const char* what) const {
    if (!std::isnan(bound)) return false;
    Log::Error("Slider on " + Obj().Path() + ": " + what + " is not a number; keeping the range " +
               std::to_string(minValue_) + ".." + std::to_string(maxValue_));
    return true;
}

void Slider::SetMinValue(float minValue) {
    if (RefuseNan(minValue, "minimum")) return;
    minValue_ = minValue;
    Set(value_, true);
}

void Slider::SetMaxValue(float maxValue) {
    if (RefuseNan(maxValue, "maximum")) return;
    maxValue_ = maxValue;
    // Fits the current value to the new range: lowering the maximum from 10 to 5 turns a value of
    // 8 into 5 and notifies listeners.
    Set(value_, true);
}

void Slider::SetWholeNumbers(bool wholeNumbers) {
    wholeNumbers_ = wholeNumbers;
    Set(value_, true);
}

}  // namespace rr
