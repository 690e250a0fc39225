/*
 * Holds the rule for setting how full an image is drawn.
 */
#include "platform/ui/Image.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.hpp"

namespace rr {

void Image::SetFillAmount(float amount) {
    // std::clamp would hand a NaN straight back.
    if (std::isnan(amount)) {
        Log::Error("Image on " + Obj().Path() + ": fill amount is not a number; keeping " +
                   std::to_string(fillAmount_));
        return;
    }
    fillAmount_ = std::clamp(amount, 0.0f, 1.0f);
}

}  // namespace rr
