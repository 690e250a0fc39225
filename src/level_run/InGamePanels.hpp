#pragma once

#include "platform/core/Component.hpp"
#include "platform/core/Template.hpp"

namespace rr {

// Decides, once a level is finished, whether an offer stands in front of the completion
// panel: the try-new-car offer after levels TryNewCarIndex and TryNewCarIndex + 7 while car
// 1 is not owned, or the rate-us request after levels RateUsIndex and RateUsIndex + 7 while
// the game is not rated. The panel is made from its template as a child of this object.
class InGamePanels : public Component {
public:
    static inline thread_local InGamePanels* Instance = nullptr;
    static constexpr int kRepeatAfterLevels = 7;
    static constexpr int kTryNewCarOffered = 1;  // the car the try-new-car panel grants

    // Set: the try-new-car offer is repeated seven levels later, and the rate-us request is
    // made at all.
    bool ShowAllInGamePanels = true;
    int TryNewCarIndex = 2;  // levels counted from 0
    int RateUsIndex = 7;

    // True when it has put a panel on screen.
    bool ShowInGamePanel();
    // A panel it made is still on screen (not yet closed).
    bool HasPanelOnScreen() const;

protected:
    void OnCreated() override;
    void OnDestroyed() override;

private:
    bool OffersNewCar(int levelNumber) const;
    bool AsksToRate(int levelNumber) const;
    bool CreatePanel(const Template* panel);
};

}  // namespace rr
