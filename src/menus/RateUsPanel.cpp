/*
 * Runs the rating prompt from star choice to removal. FillStars records the choice and reveals the
 * rate button; Rate acts on the recorded number, and both Rate and Cancel end by moving on to the
 * mission-complete panel and destroying the prompt's object.
 */
#include "menus/RateUsPanel.hpp"

#include "ads/PageAddresses.hpp"
#include "level_run/Gameplay.hpp"
#include "platform/assets/AssetError.hpp"
#include "platform/core/Application.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Operations.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/core/World.hpp"
#include "profile/GameManager.hpp"

namespace rr {
namespace {

void Show(const std::vector<Weak<SceneObject>>& objects, int index, bool on) {
    // The scene's star lists may be shorter than kStarCount; a missing entry is skipped.
    if (index < 0 || index >= static_cast<int>(objects.size())) return;
    if (SceneObject* o = objects[static_cast<size_t>(index)].Get()) o->SetActive(on);
}

void OpenStorePage() {
    try {
        Application::OpenUrl(PageAddresses::Load().StoreAddress());
    } catch (const AssetError& e) {
        Log::Error(std::string(e.what()) + "; the store page does not open");
    }
}

}  // namespace

void RateUsPanel::OnCreated() {
    Operations::Bind("RateUsPanel.FillStars", this, &RateUsPanel::FillStars);
    Operations::Bind("RateUsPanel.Rate", this, &RateUsPanel::Rate);
    Operations::Bind("RateUsPanel.Cancel", this, &RateUsPanel::Cancel);
    // Lights the opening stars for show, without recording them in TotalStars; the rate button
    // stays hidden until a choice is made.
    for (int i = 0; i < kStarCount; ++i) LightStar(i, i < kStarsLitAtFirst);
    Show(rateUsButton, false);
}

void RateUsPanel::LightStar(int index, bool lit) const {
    Show(filledStars, index, lit);
    Show(unfilledStars, index, !lit);
}

void RateUsPanel::FillStars(int total) {
    // Zero is a valid choice: it darkens the whole row and still reveals the rate button.
    if (total < 0 || total > kStarCount) {
        Log::Error("RateUsPanel.FillStars: " + std::to_string(total) + " stars is not a choice of 0 to " +
                   std::to_string(kStarCount) + "; the stars stay as they are");
        return;
    }
    TotalStars = total;
    // A total of 3 lights indexes 0, 1 and 2 and unlights the rest.
    for (int i = 0; i < kStarCount; ++i) LightStar(i, i < total);
    Show(rateUsButton, true);
    Show(fingerAnimation, false);
}

void RateUsPanel::Rate() {
    // Strictly above: a total equal to kRatedAbove closes the prompt without marking the game
    // rated or opening the store.
    if (TotalStars > kRatedAbove) {
        if (GameManager::Instance) GameManager::Instance->SetGameRated(true);
        OpenStorePage();
    }
    Cancel();
}

void RateUsPanel::Cancel() {
    if (Gameplay::Instance) Gameplay::Instance->ShowMissionCompletePanel();
    // Comes last because it destroys the object this component sits on; Rate likewise does nothing
    // after Cancel.
    GetWorld().Destroy(Obj());
}

}  // namespace rr
