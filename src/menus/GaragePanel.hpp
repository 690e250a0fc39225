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

// The garage: the player browses the cars one by one (one display model per car, shown
// 0.1 s after a switch so rapid presses never flash the cars in between), reads each car's
// name and four ratings, buys the car on show for cash, and plays the selected level with
// the car on show. Browsing onto an owned car makes it the selected car.
class GaragePanel : public Component {
public:
    static inline thread_local GaragePanel* Instance = nullptr;
    // How long a switched-to model waits before it shows, and how long a spark burst lasts.
    static constexpr float kShowCarDelay = 0.1f;
    static constexpr float kSparkTime = 0.6f;

    // The panel object, named "GaragePanel".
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
    // Spark colour per car index; a car past the end of the list sparks white.
    std::vector<glm::vec4> CarColors = DefaultCarColors();
    int currentCar = 0;

    static std::vector<glm::vec4> DefaultCarColors();

    SceneObject* Panel() const { return panel.Get(); }

    void Init();
    // The refresh at menu start: owns car 0 and shows the stored selection.
    void UpdatePanel();
    // Shows the panel through the panel history, with the back button on and the corner
    // buttons hidden. The car shown last time stays on show.
    void OpenPanel();
    void NextCar();
    void PreviousCar();
    void EnableCurrentCar();
    void SetCarDescription(int id);
    void BuyCar();
    // Plays the level stored by the level list with the selected car.
    void Play();
    void PlaySpark();
    void PlayPreviousCarSpark();
    void StopSpark();
    // Shows, for sale, the first car after the selected one that the player does not own.
    void UpdateCheckMoreCarsPanel();

    // The spark colour of car `index`: white when the list has none for it.
    glm::vec4 SparkColor(int index) const;

protected:
    void OnCreated() override;
    void OnDestroyed() override;

private:
    int CarCount() const;
    void ShowModel(int index, bool on) const;
    void ShowOwnership();
    void Spark(int target);
};

}  // namespace rr
