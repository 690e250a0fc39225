/*
 * Fills a built menu scene with what depends on the car catalog. Build first looks up the two
 * panels, then adds shelf buttons to the store and display cars to the garage, handing each panel
 * pointers to what was made. The menu document's objects must already stand in the scene, and the
 * catalog's instance must exist.
 */
#include "scenes/GarageSceneContent.hpp"

#include <string>

#include "menus/CarBuyButton.hpp"
#include "menus/GaragePanel.hpp"
#include "menus/StorePanel.hpp"
#include "platform/assets/AssetError.hpp"
#include "platform/core/Scene.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/document/DocumentBuilder.hpp"
#include "platform/document/SceneDocument.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Text.hpp"
#include "profile/S_AllCars.hpp"
#include "scenes/ShowroomCars.hpp"

namespace rr {
namespace {

// ---- the store's shelf -----------------------------------------------------------------

// One shelf button per car for sale, from the menu's "CarBuyButton" template, side by side.
void AddShelfButton(SceneObject& shelf, StorePanel& store, const SceneDocument& menu, const S_AllCars& catalog, int id,
                    size_t slot, size_t slots) {
    const float spacing = 260.0f;
    // Centres the row on 0: three slots stand at -260, 0 and 260, two at -130 and 130.
    const float x = (static_cast<float>(slot) - (static_cast<float>(slots) - 1.0f) * 0.5f) * spacing;
    SceneObject& object = shelf.CreateChild("CarBuyButton");
    DocumentBuilder::BuildTemplate(menu, "CarBuyButton", object);
    object.SetName("CarBuyButton" + std::to_string(id));
    auto* rect = object.GetComponent<RectTransform>();
    auto* seller = object.GetComponent<CarBuyButton>();
    // A template without either part stops the build here, before the pointers are used below.
    if (!rect || !seller) throw AssetError(menu.File(), "templates.CarBuyButton", "needs a rect and a CarBuyButton");
    rect->anchoredPosition.x = x;
    seller->id = id;
    if (SceneObject* name = object.Find("CarName"))
        if (auto* label = name->GetComponent<Text>()) label->text = catalog.carDescriptions[static_cast<size_t>(id)].CarName;
    // The two lists grow together, so one index means the same car in both.
    store.CarBuyButtons.push_back(seller);
    store.CarButtonRectTransforms.push_back(rect);
}

// A menu without "CarsPanel" simply gets no shelf, while a missing store panel is an error in
// Build. The count is guarded because an empty catalog would otherwise turn -1 into a huge
// unsigned number.
void BuildShelf(Scene& scene, StorePanel& store, const SceneDocument& menu) {
    SceneObject* cars = scene.Find("CarsPanel");
    if (!cars) return;
    const S_AllCars& catalog = *S_AllCars::Instance();
    // Car 0 is the starter car and never for sale.
    const size_t forSale = catalog.CarCount() > 1 ? static_cast<size_t>(catalog.CarCount() - 1) : 0;
    // Slots count from 0 but car ids from 1, so slot 0 sells car 1.
    for (size_t i = 0; i < forSale; ++i) AddShelfButton(*cars, store, menu, catalog, static_cast<int>(i) + 1, i, forSale);
}

// ---- the showroom ----------------------------------------------------------------------

// One still display model per catalog car, on the turntable.
void BuildCars(SceneObject& holder, GaragePanel& garage) {
    const S_AllCars& catalog = *S_AllCars::Instance();
    garage.Cars = ShowroomCars::Add(holder, catalog.carTemplates);
    garage.CarColors = catalog.CarColors;
}

}  // namespace

void GarageSceneContent::Build(Scene& scene, const SceneDocument& menu) {
    auto* garage = scene.Find("Garage") ? scene.Find("Garage")->GetComponent<GaragePanel>() : nullptr;
    auto* store = scene.Find("Store") ? scene.Find("Store")->GetComponent<StorePanel>() : nullptr;
    if (!garage || !store) throw AssetError(menu.File(), "objects", "the menu needs a \"Garage\" with a GaragePanel and a \"Store\" with a StorePanel");
    BuildShelf(scene, *store, menu);

    // The showroom's holder is required, since the garage's car list is filled from it.
    SceneObject* cars = scene.Find("Showroom/Cars");
    if (!cars) throw AssetError(menu.File(), "objects", "the menu needs \"Showroom/Cars\" to hold the display cars");
    BuildCars(*cars, *garage);
}

}  // namespace rr
