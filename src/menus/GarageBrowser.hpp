#pragma once

#include <glm/vec4.hpp>
#include <string>
#include <vector>

#include "platform/core/Component.hpp"
#include "platform/core/Object.hpp"
#include "platform/core/Operations.hpp"

namespace rr {

class Image;
class ParticleSystem;
class SceneObject;
class Text;
struct S_CarDescription;

// What both garages (the current one and the classic one) are made of: the panel's widgets,
// one display model per car shown 0.1 s after a switch (so rapid presses never flash the cars
// in between), the car's name and four ratings, its price or its play button, the spark
// bursts of a switch, and the check-more-cars view. Each garage names its car catalog
// through the hooks below and keeps its own browsing, buying and playing.
class GarageBrowser : public Component {
public:
    // How long a switched-to model waits before it shows, and how long a spark burst lasts.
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
    // Spark colour per car index; a car past the end of the list sparks white.
    std::vector<glm::vec4> CarColors;
    int currentCar = 0;

    SceneObject* Panel() const { return panel.Get(); }

    void EnableCurrentCar();
    void SetCarDescription(int id);
    void PlaySpark();
    void PlayPreviousCarSpark();
    void StopSpark();
    // Shows, for sale, the first car after the selected one that the player does not own.
    void UpdateCheckMoreCarsPanel();
    // The spark colour of car `index`: white when the list has none for it.
    glm::vec4 SparkColor(int index) const;

protected:
    // The car catalog, as the garage reads it.
    virtual bool IsCarIndex(int index) const = 0;
    virtual bool IsCarBought(int index) const = 0;
    virtual int CarPrice(int index) const = 0;
    virtual const S_CarDescription& Description(int index) const = 0;
    virtual int SelectedCar() const = 0;
    // Browsing onto an owned car makes it the selected car.
    virtual void SelectCar(int index) = 0;
    // The error line for a car the catalog does not have.
    virtual std::string NotInCatalog(int index) const = 0;

    // The operations both garages offer, as "<name>.NextCar" and so on.
    template <class G>
    static void BindOperations(G* garage, const std::string& name) {
        Operations::Bind(name + ".Init", garage, &G::Init);
        Operations::Bind(name + ".UpdatePanel", garage, &G::UpdatePanel);
        Operations::Bind(name + ".OpenPanel", garage, &G::OpenPanel);
        Operations::Bind(name + ".NextCar", garage, &G::NextCar);
        Operations::Bind(name + ".PreviousCar", garage, &G::PreviousCar);
        Operations::Bind(name + ".BuyCar", garage, &G::BuyCar);
        Operations::Bind(name + ".Play", garage, &G::Play);
        GarageBrowser* browser = garage;
        Operations::Bind(name + ".StopSpark", browser, &GarageBrowser::StopSpark);
        Operations::Bind(name + ".UpdateCheckMoreCarsPanel", browser, &GarageBrowser::UpdateCheckMoreCarsPanel);
    }

    int CarCount() const { return static_cast<int>(Cars.size()); }
    void ShowModel(int index, bool on) const;
    // The selected car on show with its play button, and the browse buttons it allows.
    void ShowSelectedCar();
    void ShowOwnership();
    void ShowPrice(int index);
    // Shows the current car's model after the delay, dropping one still waiting.
    void ShowCurrentCarSoon();
    void Spark(int target);
};

}  // namespace rr
