/*
 * Ties the shared garage browser to the classic car catalog and steps through its cars. Start and
 * Init both run UpdatePanel, which settles on an owned car before showing anything; NextCar and
 * PreviousCar then go through SwitchTo. currentCar is the car on show, while the catalog's
 * PP_CurrentCar is the stored selection, so the two can differ while an unowned car is on show.
 */
#include "menus/GarageSelectionPanel.hpp"

#include "audio/MasterSoundManager.hpp"
#include "classic_run/AllGameCarsInfo.hpp"
#include "loading/LoadingPanel.hpp"
#include "menus/BackStack.hpp"
#include "menus/BottomLeftPanel.hpp"
#include "menus/MainMenu.hpp"
#include "menus/MainMenuPanel.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/SceneObject.hpp"
#include "profile/GameManager.hpp"

namespace rr {
namespace {

const AllGameCarsInfo& Catalog() { return *AllGameCarsInfo::Instance(); }

void PlaySound(AudioClipsType clip) {
    if (MasterSoundManager* sound = MasterSoundManager::Instance) sound->PlaySFX(clip);
}

}  // namespace

void GarageSelectionPanel::OnCreated() {
    Instance = this;
    BindOperations(this, "GarageSelectionPanel");
}

void GarageSelectionPanel::OnDestroyed() {
    // Cleared only if it still points here, so destroying an old panel does not wipe out a newer
    // one that has already registered itself.
    if (Instance == this) Instance = nullptr;
}

bool GarageSelectionPanel::IsCarIndex(int index) const { return Catalog().IsCarIndex(index); }
bool GarageSelectionPanel::IsCarBought(int index) const { return Catalog().IsCarBought(index); }
// The index goes straight into the array, so it must already have passed IsCarIndex; a negative
// one would become a huge size_t.
int GarageSelectionPanel::CarPrice(int index) const { return Catalog().CarPrices[static_cast<size_t>(index)]; }
const S_CarDescription& GarageSelectionPanel::Description(int index) const {
    return Catalog().carRecord[static_cast<size_t>(index)];
}
int GarageSelectionPanel::SelectedCar() const { return Catalog().PP_CurrentCar(); }

void GarageSelectionPanel::SelectCar(int index) {
    Catalog().SetPP_CurrentCar(index);
    Log::Info("CurrentCar" + std::to_string(Catalog().PP_CurrentCar()));
}

std::string GarageSelectionPanel::NotInCatalog(int index) const {
    return "GarageSelectionPanel: car " + std::to_string(index) + " is not in the classic catalog of " +
           std::to_string(Catalog().CarCount()) + " cars";
}

void GarageSelectionPanel::Init() { UpdatePanel(); }

void GarageSelectionPanel::UpdatePanel() {
    const AllGameCarsInfo& catalog = Catalog();
    // Comes before the ownership check below, so the fallback to car 0 lands on an owned car.
    catalog.BuyCar(0, false);
    // A stored index that names no car, or a car no longer owned, would leave the garage on
    // a car it cannot show or play: car 0 is selected instead.
    const int stored = catalog.PP_CurrentCar();
    currentCar = stored;
    // The range tests come first, so an index outside the catalog never reaches IsCarBought: with
    // 5 cars, a stored 5 or -1 is refused on range alone.
    if (stored < 0 || stored >= CarCount() || !catalog.IsCarBought(stored)) {
        Log::Error("GarageSelectionPanel: the selected car " + std::to_string(stored) + " (save key \"" +
                   AllGameCarsInfo::kCurrentCarKey + "\") is not an owned car; selecting car 0");
        currentCar = 0;
        // The stored value is corrected along with currentCar; otherwise the next start would meet
        // the same bad index.
        catalog.SetPP_CurrentCar(0);
    }
    ShowSelectedCar();
}

void GarageSelectionPanel::OpenPanel() {
    if (MainMenu* menu = MainMenu::Instance) Show(menu->BackButton, true);
    if (BottomLeftPanel* corner = BottomLeftPanel::Instance) corner->ShowBottomLeftPanel(false);
    SceneObject* p = panel.Get();
    if (!p) return;
    // Without a history the panel is switched on directly, so the garage still opens but no back
    // step is recorded.
    if (BackStack* history = BackStack::Instance)
        history->Push(*p);
    else
        p->SetActive(true);
}

void GarageSelectionPanel::RetireTutorialFinger() {
    if (MainMenuPanel* home = MainMenuPanel::Instance) Show(home->TutFinger, false);
    if (GameManager* manager = GameManager::Instance) manager->SetCheckMoreCarsTutorial(true);
}

void GarageSelectionPanel::NextCar() {
    // Browsing does not wrap around: with 5 cars, a step from index 4 ends here, before any spark,
    // sound or change of selection.
    if (currentCar >= CarCount() - 1) return;
    PlaySpark();
    SwitchTo(currentCar + 1);
}

void GarageSelectionPanel::PreviousCar() {
    if (currentCar <= 0) return;
    PlayPreviousCarSpark();
    SwitchTo(currentCar - 1);
}

// The common part of a browse step, after its spark.
void GarageSelectionPanel::SwitchTo(int index) {
    RetireTutorialFinger();
    // The old model is hidden while currentCar still names it; after the next assignment its index
    // would be lost.
    ShowModel(currentCar, false);
    currentCar = index;
    ShowCurrentCarSoon();
    PlaySound(AudioClipsType::NextCar);
    SetCarDescription(currentCar);
    ShowOwnership();
    // These limits match the early returns in NextCar and PreviousCar: with 5 cars, Next
    // disappears at index 4 and Previous at index 0.
    Show(NextButton, currentCar < CarCount() - 1);
    Show(PreviousButton, currentCar > 0);
}

void GarageSelectionPanel::BuyCar() {
    PlaySound(AudioClipsType::ButtonPress);
    // A car already owned (bought on the store shelf since it came on show) is not paid twice.
    if (Catalog().IsCarBought(currentCar)) {
        ShowOwnership();
        return;
    }
    // A refused purchase leaves both buttons as they were; they swap only once the catalog reports
    // success.
    if (!Catalog().BuyCar(currentCar, true)) return;
    Show(BuyCarButton, false);
    Show(PlayButton, true);
}

void GarageSelectionPanel::Play() {
    PlaySound(AudioClipsType::PlayAndStart);
    if (LoadingPanel* loading = LoadingPanel::instance)
        loading->ShowLoadingBeforeLevelStart();
    else
        Log::Error("GarageSelectionPanel: no classic loading panel to start the level");
}

}  // namespace rr
