#pragma once

#include <string>

#include "menus/GarageBrowser.hpp"

namespace rr {

// The classic garage, on the classic car catalog (AllGameCarsInfo): the player browses the
// cars, reads each car's name and four ratings, buys the car on show for cash, and starts the
// selected level behind the classic loading panel. It opens on the stored selection; browsing
// onto an owned car makes it the selected car. Browsing also retires the home's "look at more
// cars" finger for good.
class GarageSelectionPanel : public GarageBrowser {
public:
    static inline thread_local GarageSelectionPanel* Instance = nullptr;

    void Init();
    // Owns car 0 and shows the stored selection.
    void UpdatePanel();
    void OpenPanel();
    void NextCar();
    void PreviousCar();
    void BuyCar();
    // Starts the level stored by the level list with the selected car.
    void Play();

protected:
    void OnCreated() override;
    void OnDestroyed() override;
    void OnStart() override { UpdatePanel(); }

    bool IsCarIndex(int index) const override;
    bool IsCarBought(int index) const override;
    int CarPrice(int index) const override;
    const S_CarDescription& Description(int index) const override;
    int SelectedCar() const override;
    void SelectCar(int index) override;
    std::string NotInCatalog(int index) const override;

private:
    void SwitchTo(int index);
    static void RetireTutorialFinger();
};

}  // namespace rr
