#pragma once

#include <glm/vec4.hpp>
#include <vector>

#include "platform/core/Component.hpp"
#include "platform/core/Object.hpp"

namespace rr {

class Image;
class ParticleSystem;
class SceneObject;
class Text;

// The classic garage, on the classic car catalog: the player browses the cars one by one
// (one display model per car, shown 0.1 s after a switch so rapid presses never flash the
// cars in between), reads each car's name and four ratings, buys the car on show for cash,
// and starts the selected level behind the classic loading panel. It opens on the stored
// selection; browsing onto an owned car makes it the selected car. Browsing also retires
// the home's "look at more cars" finger for good.
class GarageSelectionPanel : public Component {
public:
    static inline thread_local GarageSelectionPanel* Instance = nullptr;
    static constexpr float kShowCarDelay = 0.1f;
    static constexpr float kSparkTime = 0.6f;

    Weak<SceneObject> panel;
    // One display model per car, in catalog order.
    std::vector<Weak<SceneObject>> Cars;
    Weak<SceneObject> NextButton;
    Weak<SceneObject> PreviousButton;
    Weak<SceneObject> BuyCarButton;
    Weak<SceneObject> PlayButton;
    Weak<Text> carPriceText;
    Weak<Image> SpeedFilledImage;
    Weak<Image> HandlingFilledImage;
    Weak<Image> BrakeFilledImage;
    Weak<Image> GripFilledImage;
    Weak<Text> CarsName;
    Weak<ParticleSystem> SparkParticle;
    Weak<ParticleSystem> SparkParticleTwo;
    // Spark colour per car index, from the scene; a car past the end of the list sparks white.
    std::vector<glm::vec4> CarColors;
    int currentCar = 0;

    SceneObject* Panel() const { return panel.Get(); }

    void Init();
    // Owns car 0 and shows the stored selection.
    void UpdatePanel();
    void OpenPanel();
    void NextCar();
    void PreviousCar();
    void EnableCurrentCar();
    void SetCarDescription(int id);
    void BuyCar();
    // Starts the level stored by the level list with the selected car.
    void Play();
    void PlaySpark();
    void PlayPreviousCarSpark();
    void StopSpark();
    // Shows, for sale, the first car after the selected one that the player does not own.
    void UpdateCheckMoreCarsPanel();

    glm::vec4 SparkColor(int index) const;

protected:
    void OnCreated() override;
    void OnDestroyed() override;
    void OnStart() override { UpdatePanel(); }

private:
    int CarCount() const { return static_cast<int>(Cars.size()); }
    void ShowModel(int index, bool on) const;
    void ShowOwnership();
    void ShowPrice(int index);
    void Spark(int target);
    void SwitchTo(int index);
    static void RetireTutorialFinger();
};

}  // namespace rr
