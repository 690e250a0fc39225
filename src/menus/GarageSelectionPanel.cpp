#include "menus/GarageSelectionPanel.hpp"

#include "audio/MasterSoundManager.hpp"
#include "classic_run/AllGameCarsInfo.hpp"
#include "loading/LoadingPanel.hpp"
#include "menus/BackStack.hpp"
#include "menus/BottomLeftPanel.hpp"
#include "menus/MainMenu.hpp"
#include "menus/SparkBurst.hpp"
#include "menus/MainMenuPanel.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Operations.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/effects/ParticleSystem.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"
#include "profile/GameManager.hpp"
#include "profile/NumberFormat.hpp"

namespace rr {
namespace {

constexpr glm::vec4 kWhiteSpark{1.0f, 1.0f, 1.0f, 1.0f};
constexpr const char* kEnableCurrentCar = "EnableCurrentCar";
constexpr const char* kStopSpark = "StopSpark";

const AllGameCarsInfo& Catalog() { return *AllGameCarsInfo::Instance(); }

void Fill(const Weak<Image>& image, float amount) {
    if (Image* i = image.Get()) i->SetFillAmount(amount);
}

void SetText(const Weak<Text>& label, const std::string& text) {
    if (Text* t = label.Get()) t->text = text;
}

void PlaySound(AudioClipsType clip) {
    if (MasterSoundManager* sound = MasterSoundManager::Instance) sound->PlaySFX(clip);
}

}  // namespace

void GarageSelectionPanel::OnCreated() {
    Instance = this;
    Operations::Bind("GarageSelectionPanel.Init", this, &GarageSelectionPanel::Init);
    Operations::Bind("GarageSelectionPanel.UpdatePanel", this, &GarageSelectionPanel::UpdatePanel);
    Operations::Bind("GarageSelectionPanel.OpenPanel", this, &GarageSelectionPanel::OpenPanel);
    Operations::Bind("GarageSelectionPanel.NextCar", this, &GarageSelectionPanel::NextCar);
    Operations::Bind("GarageSelectionPanel.PreviousCar", this, &GarageSelectionPanel::PreviousCar);
    Operations::Bind("GarageSelectionPanel.BuyCar", this, &GarageSelectionPanel::BuyCar);
    Operations::Bind("GarageSelectionPanel.Play", this, &GarageSelectionPanel::Play);
    Operations::Bind("GarageSelectionPanel.StopSpark", this, &GarageSelectionPanel::StopSpark);
    Operations::Bind("GarageSelectionPanel.UpdateCheckMoreCarsPanel", this,
                     &GarageSelectionPanel::UpdateCheckMoreCarsPanel);
}

void GarageSelectionPanel::OnDestroyed() {
    if (Instance == this) Instance = nullptr;
}

void GarageSelectionPanel::ShowModel(int index, bool on) const {
    if (index >= 0 && index < CarCount()) Show(Cars[static_cast<size_t>(index)], on);
}

void GarageSelectionPanel::Init() { UpdatePanel(); }

void GarageSelectionPanel::UpdatePanel() {
    const AllGameCarsInfo& catalog = Catalog();
    catalog.BuyCar(0, false);
    // A stored index that names no car, or a car no longer owned, would leave the garage on
    // a car it cannot show or play: car 0 is selected instead.
    const int stored = catalog.PP_CurrentCar();
    currentCar = stored;
    if (stored < 0 || stored >= CarCount() || !catalog.IsCarBought(stored)) {
        Log::Error("GarageSelectionPanel: the selected car " + std::to_string(stored) + " (save key \"" +
                   AllGameCarsInfo::kCurrentCarKey + "\") is not an owned car; selecting car 0");
        currentCar = 0;
        catalog.SetPP_CurrentCar(0);
    }
    CancelInvoke(kEnableCurrentCar);
    for (int i = 0; i < CarCount(); ++i) ShowModel(i, i == currentCar);
    Show(BuyCarButton, false);
    Show(PlayButton, true);
    SetCarDescription(currentCar);
    Show(NextButton, currentCar < CarCount() - 1);
    Show(PreviousButton, currentCar > 0);
}

void GarageSelectionPanel::OpenPanel() {
    if (MainMenu* menu = MainMenu::Instance) Show(menu->BackButton, true);
    if (BottomLeftPanel* corner = BottomLeftPanel::Instance) corner->ShowBottomLeftPanel(false);
    SceneObject* p = panel.Get();
    if (!p) return;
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
    ShowModel(currentCar, false);
    currentCar = index;
    // Only the model still waiting to show is dropped; the spark's stop, just scheduled,
    // stays, or the burst would run for good.
    CancelInvoke(kEnableCurrentCar);
    Invoke(kEnableCurrentCar, kShowCarDelay, [this] { EnableCurrentCar(); });
    PlaySound(AudioClipsType::NextCar);
    SetCarDescription(currentCar);
    ShowOwnership();
    Show(NextButton, currentCar < CarCount() - 1);
    Show(PreviousButton, currentCar > 0);
}

void GarageSelectionPanel::ShowOwnership() {
    const AllGameCarsInfo& catalog = Catalog();
    if (catalog.IsCarBought(currentCar)) {
        Show(BuyCarButton, false);
        catalog.SetPP_CurrentCar(currentCar);
        Log::Info("CurrentCar" + std::to_string(catalog.PP_CurrentCar()));
        Show(PlayButton, true);
    } else {
        Show(BuyCarButton, true);
        ShowPrice(currentCar);
        Show(PlayButton, false);
    }
}

void GarageSelectionPanel::ShowPrice(int index) {
    if (Catalog().IsCarIndex(index))
        SetText(carPriceText, NumberFormat::Player().N0(Catalog().CarPrices[static_cast<size_t>(index)]));
}

void GarageSelectionPanel::EnableCurrentCar() { ShowModel(currentCar, true); }

void GarageSelectionPanel::SetCarDescription(int id) {
    const AllGameCarsInfo& catalog = Catalog();
    if (!catalog.IsCarIndex(id)) {
        Log::Error("GarageSelectionPanel: car " + std::to_string(id) + " is not in the classic catalog of " +
                   std::to_string(catalog.CarCount()) + " cars");
        return;
    }
    const CarRecords& car = catalog.carRecord[static_cast<size_t>(id)];
    Fill(SpeedFilledImage, car.Speed);
    Fill(HandlingFilledImage, car.Handling);
    Fill(BrakeFilledImage, car.Brake);
    Fill(GripFilledImage, car.Grip);
    SetText(CarsName, car.CarName);
}

void GarageSelectionPanel::BuyCar() {
    PlaySound(AudioClipsType::ButtonPress);
    // A car already owned (bought on the store shelf since it came on show) is not paid twice.
    if (Catalog().IsCarBought(currentCar)) {
        ShowOwnership();
        return;
    }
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

glm::vec4 GarageSelectionPanel::SparkColor(int index) const {
    if (index < 0 || index >= static_cast<int>(CarColors.size())) return kWhiteSpark;
    return CarColors[static_cast<size_t>(index)];
}

void GarageSelectionPanel::Spark(int target) {
    SparkBurst::Play(SparkParticle, SparkParticleTwo, SparkColor(target));
    CancelInvoke(kStopSpark);
    Invoke(kStopSpark, kSparkTime, [this] { StopSpark(); });
}

void GarageSelectionPanel::PlaySpark() { Spark(currentCar + 1); }

void GarageSelectionPanel::PlayPreviousCarSpark() { Spark(currentCar - 1); }

void GarageSelectionPanel::StopSpark() {
    if (ParticleSystem* p = SparkParticle.Get()) p->Stop();
}

void GarageSelectionPanel::UpdateCheckMoreCarsPanel() {
    const AllGameCarsInfo& catalog = Catalog();
    CancelInvoke(kEnableCurrentCar);
    // When every later car is owned nothing is for sale: no model shows and the car index
    // stays on a real car, so browsing on from here cannot step off the list.
    int shown = catalog.PP_CurrentCar() + 1;
    for (int i = 0; i < CarCount(); ++i) {
        if (i != shown) {
            ShowModel(i, false);
            continue;
        }
        if (catalog.IsCarBought(i)) {
            ++shown;
            continue;
        }
        currentCar = i;
        Show(BuyCarButton, true);
        Show(PlayButton, false);
        ShowModel(i, true);
        SetCarDescription(i);
        ShowPrice(i);
        // Both ways, whatever the garage showed before: a browse button left hidden from the
        // last car on show would strand the player on this one.
        Show(NextButton, i < CarCount() - 1);
        Show(PreviousButton, i > 0);
    }
}

}  // namespace rr
