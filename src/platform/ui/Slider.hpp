#pragma once

#include <functional>

#include "platform/ui/ListenerList.hpp"
#include "platform/ui/Selectable.hpp"

namespace rr {

// A value dragged between a minimum and a maximum, left to right. Value-changed listeners
// get the new value; they may be added and removed at any time, also while they run.
class Slider : public Selectable {
public:
    float Value() const { return value_; }
    // Clamped into the range (and rounded with wholeNumbers); listeners hear only a change.
    // A NaN is refused with an error line.
    void SetValue(float value) { Set(value, true); }
    void SetValueWithoutNotify(float value) { Set(value, false); }

    // 0 at the minimum, 1 at the maximum; 0 when the range is empty.
    float NormalizedValue() const;
    void SetNormalizedValue(float normalized);

    float MinValue() const { return minValue_; }
    float MaxValue() const { return maxValue_; }
    bool WholeNumbers() const { return wholeNumbers_; }
    // Each re-fits the value, telling the listeners if that changes it. A NaN bound is
    // refused with an error line.
    void SetMinValue(float minValue);
    void SetMaxValue(float maxValue);
    void SetWholeNumbers(bool wholeNumbers);

    int AddListener(std::function<void(float)> listener) { return listeners_.Add(std::move(listener)); }
    bool RemoveListener(int id) { return listeners_.Remove(id); }
    void RemoveAllListeners() { listeners_.Clear(); }

private:
    void Set(float value, bool notify);
    float Fit(float value) const;
    bool RefuseNan(float bound, const char* what) const;

    float value_ = 0.0f;
    float minValue_ = 0.0f;
    float maxValue_ = 1.0f;
    bool wholeNumbers_ = false;
    ListenerList<float> listeners_;
};

}  // namespace rr
