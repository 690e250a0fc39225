#include "menus/GarageBrowser.hpp"

#include "menus/SparkBurst.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/effects/ParticleSystem.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"
#include "profile/NumberFormat.hpp"
#include "profile/S_CarDescription.hpp"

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

void GarageBrowser::ShowModel(int index, bool on) const {
    if (index >= 0 && index < CarCount()) Show(Cars[static_cast<size_t>(index)], on);
}

void GarageBrowser::ShowSelectedCar() {
    CancelInvoke(kEnableCurrentCar);
    for (int i = 0; i < CarCount(); ++i) ShowModel(i, i == currentCar);
    Show(BuyCarButton, false);
    Show(PlayButton, true);
    SetCarDescription(currentCar);
    Show(NextButton, currentCar < CarCount() - 1);
    Show(PreviousButton, currentCar > 0);
}

void GarageBrowser::ShowCurrentCarSoon() {
    // Only the model still waiting to show is dropped; the spark's stop, just scheduled,
    // stays, or the burst would run for good.
    CancelInvoke(kEnableCurrentCar);
    Invoke(kEnableCurrentCar, kShowCarDelay, [this] { EnableCurrentCar(); });
}

void GarageBrowser::ShowOwnership() {
    if (IsCarBought(currentCar)) {
        Show(BuyCarButton, false);
        SelectCar(currentCar);
        Show(PlayButton, true);
    } else {
        Show(BuyCarButton, true);
        ShowPrice(currentCar);
        Show(PlayButton, false);
    }
}

void GarageBrowser::ShowPrice(int index) {
    if (IsCarIndex(index)) SetText(carPriceText, NumberFormat::Player().N0(CarPrice(index)));
}

void GarageBrowser::EnableCurrentCar() { ShowModel(currentCar, true); }

void GarageBrowser::SetCarDescription(int id) {
    if (!IsCarIndex(id)) {
        Log::Error(NotInCatalog(id));
        return;
    }
    const S_CarDescription& car = Description(id);
    Fill(SpeedFilledImage, car.Speed);
    Fill(HandlingFilledImage, car.Handling);
    Fill(BrakeFilledImage, car.Brake);
    Fill(GripFilledImage, car.Grip);
    SetText(CarsName, car.CarName);
}

glm::vec4 GarageBrowser::SparkColor(int index) const {
    if (index < 0 || index >= static_cast<int>(CarColors.size())) return kWhiteSpark;
    return CarColors[static_cast<size_t>(index)];
}

void GarageBrowser::Spark(int target) {
    SparkBurst::Play(SparkParticle, SparkParticleTwo, SparkColor(target));
    CancelInvoke(kStopSpark);
    Invoke(kStopSpark, kSparkTime, [this] { StopSpark(); });
}

void GarageBrowser::PlaySpark() { Spark(currentCar + 1); }

void GarageBrowser::PlayPreviousCarSpark() { Spark(currentCar - 1); }

void GarageBrowser::StopSpark() {
    if (ParticleSystem* p = SparkParticle.Get()) p->Stop();
}

void GarageBrowser::UpdateCheckMoreCarsPanel() {
    CancelInvoke(kEnableCurrentCar);
    // When every later car is owned nothing is for sale: no model shows and the car index
    // stays on a real car, so browsing on from here cannot step off the list.
    int shown = SelectedCar() + 1;
    for (int i = 0; i < CarCount(); ++i) {
        if (i != shown) {
            ShowModel(i, false);
            continue;
        }
        if (IsCarBought(i)) {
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
