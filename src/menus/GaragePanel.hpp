#pragma once

#include <glm/vec4.hpp>
#include <string>
#include <vector>

#include "menus/GarageBrowser.hpp"

namespace rr {

// The garage of the menu, on the car catalog (S_AllCars): the player browses the cars, reads
// each car's name and four ratings, buys the car on show for cash, and plays the selected
// level with the car on show. Browsing onto an owned car makes it the selected car. The
// panel object is named "GaragePanel".
class GaragePanel : public GarageBrowser {
public:
    static inline thread_local GaragePanel* Instance = nullptr;

    GaragePanel() { CarColors = DefaultCarColors(); }
    static std::vector<glm::vec4> DefaultCarColors();

    void Init();
    // The refresh at menu start: owns car 0 and shows the stored selection.
    void UpdatePanel();
    // Shows the panel through the panel history, with the back button on and the corner
    // buttons hidden. The car shown last time stays on show.
    void OpenPanel();
    void NextCar();
    void PreviousCar();
    void BuyCar();
    // Plays the level stored by the level list with the selected car.
    void Play();

protected:
    void OnCreated() override;
    void OnDestroyed() override;

    bool IsCarIndex(int index) const override;
    bool IsCarBought(int index) const override;
    int CarPrice(int index) const override;
    const S_CarDescription& Description(int index) const override;
    int SelectedCar() const override;
    void SelectCar(int index) override;
    std::string NotInCatalog(int index) const override;
};

}  // namespace rr
