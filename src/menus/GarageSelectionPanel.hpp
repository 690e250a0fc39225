#pragma once

#include "platform/core/Component.hpp"

namespace rr {

// The classic garage.
class GarageSelectionPanel : public Component {
public:
    static inline thread_local GarageSelectionPanel* Instance = nullptr;

    // Shows the first car after the selected one that is not owned yet.
    void UpdateCheckMoreCarsPanel();

protected:
    void OnCreated() override;
    void OnDestroyed() override;
};

}  // namespace rr
