#include "menus/GaragePanel.hpp"

#include "loading/BuildIndex.hpp"
#include "loading/LoadingManager.hpp"
#include "menus/BackStack.hpp"
#include "menus/BottomLeftPanel.hpp"
#include "menus/MainMenu.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/SceneObject.hpp"
#include "profile/S_AllCars.hpp"

namespace rr {

std::vector<glm::vec4> GaragePanel::DefaultCarColors() {
    return {{1.0f, 0.0f, 0.0f, 1.0f},
            {1.0f, 1.0f, 1.0f, 1.0f},
            {1.0f, 0.92156863f, 0.015686275f, 1.0f},
            {1.0f, 0.0f, 0.0f, 1.0f}};
}

void GaragePanel::OnCreated() {
    Instance = this;
    BindOperations(this, "GaragePanel");
}

void GaragePanel::OnDestroyed() {
    if (Instance == this) Instance = nullptr;
}

bool GaragePanel::IsCarIndex(int index) const { return S_AllCars::Instance()->IsCarIndex(index); }
bool GaragePanel::IsCarBought(int index) const { return S_AllCars::Instance()->IsCarBought(index); }
int GaragePanel::CarPrice(int index) const { return S_AllCars::Instance()->CarPrices[static_cast<size_t>(index)]; }
const S_CarDescription& GaragePanel::Description(int index) const {
    return S_AllCars::Instance()->carDescriptions[static_cast<size_t>(index)];
}
int GaragePanel::SelectedCar() const { return S_AllCars::Instance()->PP_CurrentCar(); }
void GaragePanel::SelectCar(int index) { S_AllCars::Instance()->SetPP_CurrentCar(index); }

std::string GaragePanel::NotInCatalog(int index) const {
    return "GaragePanel: car " + std::to_string(index) + " is not in the catalog of " +
           std::to_string(S_AllCars::Instance()->CarCount()) + " cars";
}

void GaragePanel::Init() { UpdatePanel(); }

void GaragePanel::UpdatePanel() {
    const S_AllCars* catalog = S_AllCars::Instance();
    catalog->BuyCar(0, false);
    // The garage opens on the stored selection, so the car on show is the car Play drives.
    // A stored index that names no car, or a car no longer owned, falls back to car 0.
    const int stored = catalog->PP_CurrentCar();
    currentCar = stored;
    if (stored < 0 || stored >= CarCount() || !catalog->IsCarBought(stored)) {
        if (stored != 0)
            Log::Error("GaragePanel: the selected car " + std::to_string(stored) + " (save key \"" +
                       S_AllCars::kCurrentCarKey + "\") is not an owned car; selecting car 0");
        currentCar = 0;
        catalog->SetPP_CurrentCar(0);
    }
    ShowSelectedCar();
}

void GaragePanel::OpenPanel() {
    if (MainMenu* menu = MainMenu::Instance) Show(menu->BackButton, true);
    if (BottomLeftPanel* corner = BottomLeftPanel::Instance) corner->ShowBottomLeftPanel(false);
    // A car bought on the store shelf meanwhile is the selection now. An owned car on show
    // gives way to the selection, so Play drives the car on show and opening never selects
    // the car shown last; a car still for sale stays on show with its price.
    if (IsCarBought(currentCar)) UpdatePanel();
    SceneObject* p = panel.Get();
    if (!p) return;
    if (BackStack* history = BackStack::Instance)
        history->Push(*p);
    else
        p->SetActive(true);
}

void GaragePanel::NextCar() {
    if (currentCar >= CarCount() - 1) return;
    PlaySpark();
    ShowModel(currentCar, false);
    ++currentCar;
    ShowCurrentCarSoon();
    SetCarDescription(currentCar);
    ShowOwnership();
    if (currentCar >= CarCount() - 1) Show(NextButton, false);
    Show(PreviousButton, true);
}

void GaragePanel::PreviousCar() {
    if (currentCar <= 0) return;
    PlayPreviousCarSpark();
    ShowModel(currentCar, false);
    --currentCar;
    ShowCurrentCarSoon();
    SetCarDescription(currentCar);
    ShowOwnership();
    if (currentCar <= 0) Show(PreviousButton, false);
    Show(NextButton, true);
}

void GaragePanel::BuyCar() {
    // The car may have been bought on the store shelf since it came on show here; paying
    // for it twice would only lose the player's cash.
    if (IsCarBought(currentCar)) {
        ShowOwnership();
        return;
    }
    if (!S_AllCars::Instance()->BuyCar(currentCar, true)) return;
    Show(BuyCarButton, false);
    Show(PlayButton, true);
}

void GaragePanel::Play() {
    if (LoadingManager* loader = LoadingManager::Instance)
        loader->LoadScene(BuildIndex::kGameplay, true, true, false);
    else
        Log::Error("GaragePanel: no scene loader to start the level");
}

}  // namespace rr
