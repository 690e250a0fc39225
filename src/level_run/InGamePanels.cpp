/*
 * Chooses at most one offer to put up after a level, from the current level number and what the
 * profile records as owned or rated. The returned bool tells the caller whether a panel was made,
 * and HasPanelOnScreen can be asked afterwards whether it still stands.
 */
#include "level_run/InGamePanels.hpp"

#include "platform/core/World.hpp"
#include "profile/GameManager.hpp"
#include "profile/S_AllCars.hpp"
#include "profile/S_AllLevels.hpp"
#include "profile/S_MyResources.hpp"

namespace rr {

void InGamePanels::OnCreated() { Instance = this; }

void InGamePanels::OnDestroyed() {
    if (Instance == this) Instance = nullptr;
}

bool InGamePanels::ShowInGamePanel() {
    const int n = S_AllLevels::Instance()->PP_CurrentLevelNumber();
    const S_MyResources* resources = S_MyResources::Instance();
    // Once the car offer applies its result is final: with its template missing, the rating
    // request is not tried instead.
    if (OffersNewCar(n)) return CreatePanel(resources->TryNewCarPanelTemplate());
    if (AsksToRate(n)) return CreatePanel(resources->RateUsPanelTemplate());
    return false;
}

bool InGamePanels::HasPanelOnScreen() const {
    for (size_t i = 0; i < Obj().ChildCount(); ++i) {
        const SceneObject* panel = Obj().Child(i);
        // A child that is switched off or already being destroyed counts as closed.
        if (panel->ActiveSelf() && !panel->IsDestroying()) return true;
    }
    return false;
}

// With the defaults this is level 2 and, while ShowAllInGamePanels is set, 2 + 7 = 9.
bool InGamePanels::OffersNewCar(int levelNumber) const {
    const bool offerLevel = levelNumber == TryNewCarIndex ||
                            (ShowAllInGamePanels && levelNumber == TryNewCarIndex + kRepeatAfterLevels);
    return offerLevel && !S_AllCars::Instance()->IsCarBought(kTryNewCarOffered);
}

bool InGamePanels::AsksToRate(int levelNumber) const {
    if (!ShowAllInGamePanels) return false;
    const bool rateLevel = levelNumber == RateUsIndex || levelNumber == RateUsIndex + kRepeatAfterLevels;
    // With no GameManager the game counts as not rated.
    return rateLevel && !(GameManager::Instance && GameManager::Instance->GameRated());
}

// Without its template (an error line said so) no panel is made and the completion panel
// opens at once.
bool InGamePanels::CreatePanel(const Template* panel) {
    if (!panel || !*panel) return false;
    GetWorld().Instantiate(*panel, &Obj());
    return true;
}

}  // namespace rr
