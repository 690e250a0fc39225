#pragma once

#include "platform/core/Component.hpp"

namespace rr {

// The try-new-car offer a finished level may put in front of the completion panel. Car 1 is
// the player's the moment the panel is made, whether or not they try it, so the offer is
// made at most once.
class TryNewCarPanel : public Component {
public:
    static constexpr int kOfferedCar = 1;

    // Marks the intent and goes straight to the menu, where the car can be chosen.
    void TryCar();
    // The panel's close control: opens the completion panel and removes this panel.
    void Close();

protected:
    void OnCreated() override;
};

}  // namespace rr
