#pragma once

#include <vector>

#include "platform/core/Component.hpp"
#include "platform/core/Object.hpp"

namespace rr {

// The rate-us request a finished level may put in front of the completion panel: five stars
// to choose from (four lit to begin with), the rate button once a choice is made, and a way
// out that always opens the completion panel and removes the request.
class RateUsPanel : public Component {
public:
    static constexpr int kStarCount = 5;
    static constexpr int kStarsLitAtFirst = 4;
    // More than this many stars counts as a rating (the store page opens).
    static constexpr int kRatedAbove = 3;

    std::vector<Weak<SceneObject>> filledStars;    // five
    std::vector<Weak<SceneObject>> unfilledStars;  // five
    Weak<SceneObject> rateUsButton;
    Weak<SceneObject> fingerAnimation;
    int TotalStars = 0;

    // The star controls' choice, 0 to 5; anything else is refused with an error line.
    void FillStars(int total);
    // Four or five stars: the game counts as rated and its store page opens. Then Cancel.
    void Rate();
    // Opens the completion panel and removes this panel.
    void Cancel();

protected:
    void OnCreated() override;

private:
    void LightStar(int index, bool lit) const;
};

}  // namespace rr
