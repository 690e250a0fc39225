#include "menus/GaragePanel.hpp"

#include <algorithm>

#include "loading/BuildIndex.hpp"
#include "loading/LoadingManager.hpp"
#include "menus/BackStack.hpp"
#include "menus/BottomLeftPanel.hpp"
#include "menus/MainMenu.hpp"
#include "menus/SparkBurst.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Operations.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/effects/ParticleSystem.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"
#include "profile/NumberFormat.hpp"
#include "profile/S_AllCars.hpp"

namespace rr {
namespace {

constexpr glm::vec4 kWhiteSpark{1.0f, 1.0f, 1.0f, 1.0f};
constexpr const char* kEnableCurrentCar = "EnableCurrentCar";
constexpr const char* kStopSpark = "StopSpark";

void Fill(const Weak<Image>& image, float amount) {
    if (Image* i = image.Get()) i->SetFillAmount(amount);
}

void SetText(const Weak<Text>& label, const std::string& text) {
    if (Text* t = label.Get()) t->text = text;
}

}  // namespace

std::vector<glm::vec4> GaragePanel::DefaultCarColors() {
    return {{1.0f, 0.0f, 0.0f, 1.0f},
            {1.0f, 1.0f, 1.0f, 1.0f},
            {1.0f, 0.92156863f, 0.015686275f, 1.0f},
            {1.0f, 0.0f, 0.0f, 1.0f}};
}

void GaragePanel::OnCreated() {
    Instance = this;
    Operations::Bind("GaragePanel.Init", this, &GaragePanel::Init);
    Operations::Bind("GaragePanel.UpdatePanel", this, &GaragePanel::UpdatePanel);
    Operations::Bind("GaragePanel.OpenPanel", this, &GaragePanel::OpenPanel);
    Operations::Bind("GaragePanel.NextCar", this, &GaragePanel::NextCar);
    Operations::Bind("GaragePanel.PreviousCar", this, &GaragePanel::PreviousCar);
    Operations::Bind("GaragePanel.BuyCar", this, &GaragePanel::BuyCar);
    Operations::Bind("GaragePanel.Play", this, &GaragePanel::Play);
    Operations::Bind("GaragePanel.StopSpark", this, &GaragePanel::StopSpark);
    Operations::Bind("GaragePanel.UpdateCheckMoreCarsPanel", this, &GaragePanel::UpdateCheckMoreCarsPanel);
}

void GaragePanel::OnDestroyed() {
    if (Instance == this) Instance = nullptr;
}

int GaragePanel::CarCount() const { return static_cast<int>(Cars.size()); }

void GaragePanel::ShowModel(int index, bool on) const {
    if (index >= 0 && index < CarCount()) Show(Cars[static_cast<size_t>(index)], on);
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
    CancelInvoke(kEnableCurrentCar);
    for (int i = 0; i < CarCount(); ++i) ShowModel(i, i == currentCar);
    Show(BuyCarButton, false);
    Show(PlayButton, true);
    SetCarDescription(currentCar);
    Show(NextButton, currentCar < CarCount() - 1);
    Show(PreviousButton, currentCar > 0);
}

void GaragePanel::OpenPanel() {
    if (MainMenu* menu = MainMenu::Instance) Show(menu->BackButton, true);
    if (BottomLeftPanel* corner = BottomLeftPanel::Instance) corner->ShowBottomLeftPanel(false);
    // The car on show may have been bought on the store shelf meanwhile: offer Play, not Buy.
    if (S_AllCars::Instance()->IsCarBought(currentCar)) ShowOwnership();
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
    // A model still waiting to show is dropped, so rapid presses never flash the cars in
    // between. The spark's stop, just scheduled, stays: cancelling it too would leave the
    // burst running for good.
    CancelInvoke(kEnableCurrentCar);
    Invoke(kEnableCurrentCar, kShowCarDelay, [this] { EnableCurrentCar(); });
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
    CancelInvoke(kEnableCurrentCar);
    Invoke(kEnableCurrentCar, kShowCarDelay, [this] { EnableCurrentCar(); });
    SetCarDescription(currentCar);
    ShowOwnership();
    if (currentCar <= 0) Show(PreviousButton, false);
    Show(NextButton, true);
}

void GaragePanel::ShowOwnership() {
    const S_AllCars* catalog = S_AllCars::Instance();
    if (catalog->IsCarBought(currentCar)) {
        Show(BuyCarButton, false);
        catalog->SetPP_CurrentCar(currentCar);
        Show(PlayButton, true);
    } else {
        Show(BuyCarButton, true);
        if (catalog->IsCarIndex(currentCar))
            SetText(carPriceText, NumberFormat::Player().N0(catalog->CarPrices[static_cast<size_t>(currentCar)]));
        Show(PlayButton, false);
    }
}

void GaragePanel::EnableCurrentCar() { ShowModel(currentCar, true); }

void GaragePanel::SetCarDescription(int id) {
    const S_AllCars* catalog = S_AllCars::Instance();
    if (!catalog->IsCarIndex(id)) {
        Log::Error("GaragePanel: car " + std::to_string(id) + " is not in the catalog of " +
                   std::to_string(catalog->CarCount()) + " cars");
        return;
    }
    const S_CarDescription& car = catalog->carDescriptions[static_cast<size_t>(id)];
    Fill(SpeedFilledImage, car.Speed);
    Fill(HandlingFilledImage, car.Handling);
    Fill(BrakeFilledImage, car.Brake);
    Fill(GripFilledImage, car.Grip);
    SetText(CarsName, car.CarName);
}

void GaragePanel::BuyCar() {
    // The car may have been bought on the store shelf since it came on show here; paying
    // for it twice would only lose the player's cash.
    if (S_AllCars::Instance()->IsCarBought(currentCar)) {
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

glm::vec4 GaragePanel::SparkColor(int index) const {
    if (index < 0 || index >= static_cast<int>(CarColors.size())) return kWhiteSpark;
    return CarColors[static_cast<size_t>(index)];
}

void GaragePanel::Spark(int target) {
    SparkBurst::Play(SparkParticle, SparkParticleTwo, SparkColor(target));
    CancelInvoke(kStopSpark);
    Invoke(kStopSpark, kSparkTime, [this] { StopSpark(); });
}

void GaragePanel::PlaySpark() { Spark(currentCar + 1); }

void GaragePanel::PlayPreviousCarSpark() { Spark(currentCar - 1); }

void GaragePanel::StopSpark() {
    if (ParticleSystem* p = SparkParticle.Get()) p->Stop();
}

void GaragePanel::UpdateCheckMoreCarsPanel() {
    const S_AllCars* catalog = S_AllCars::Instance();
    CancelInvoke(kEnableCurrentCar);
    // When every later car is owned nothing is for sale: no model shows and the car index
    // stays on a real car, so browsing on from here cannot step off the list.
    int shown = catalog->PP_CurrentCar() + 1;
    for (int i = 0; i < CarCount(); ++i) {
        if (i != shown) {
            ShowModel(i, false);
            continue;
        }
        if (catalog->IsCarBought(i)) {
            ++shown;
            continue;
        }
        currentCar = i;
        Show(BuyCarButton, true);
        Show(PlayButton, false);
        ShowModel(i, true);
        SetCarDescription(i);
        SetText(carPriceText, NumberFormat::Player().N0(catalog->CarPrices[static_cast<size_t>(i)]));
        // Both ways, whatever the garage showed before: a browse button left hidden from the
        // last car on show would strand the player on this one.
        Show(NextButton, i < CarCount() - 1);
        Show(PreviousButton, i > 0);
    }
}

}  // namespace rr
