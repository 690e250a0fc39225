/*
 * Grants the offered car on creation, then leaves by one of two ways: to the menu with the intent
 * flagged, or on to the completion panel.
 */
#include "menus/TryNewCarPanel.hpp"

#include "level_run/Gameplay.hpp"
#include "loading/BuildIndex.hpp"
#include "loading/LoadingManager.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Operations.hpp"
#include "platform/core/World.hpp"
#include "profile/GameManager.hpp"
#include "profile/S_AllCars.hpp"

namespace rr {

void TryNewCarPanel::OnCreated() {
    Operations::Bind("TryNewCarPanel.TryCar", this, &TryNewCarPanel::TryCar);
    Operations::Bind("TryNewCarPanel.Close", this, &TryNewCarPanel::Close);
    S_AllCars::Instance()->BuyCar(kOfferedCar, false);
}

void TryNewCarPanel::TryCar() {
    // Set before the load is requested, so the flag is already up when the menu scene starts.
    if (GameManager::Instance) GameManager::Instance->TryNewCar = true;
    if (LoadingManager* loader = LoadingManager::Instance)
        loader->LoadScene(BuildIndex::kMainMenu, false, false, false);
    else
        Log::Error("TryNewCarPanel: no scene loader to go to the menu");
}

void TryNewCarPanel::Close() {
    // Without a running level there is no completion panel to open, but the offer is still
    // removed.
    if (Gameplay::Instance) Gameplay::Instance->ShowMissionCompletePanel();
    GetWorld().Destroy(Obj());
}

}  // namespace rr
