#include "menus/GarageSelectionPanel.hpp"

namespace rr {

void GarageSelectionPanel::UpdateCheckMoreCarsPanel() {}

void GarageSelectionPanel::OnCreated() { Instance = this; }

void GarageSelectionPanel::OnDestroyed() {
    if (Instance == this) Instance = nullptr;
}

}  // namespace rr
