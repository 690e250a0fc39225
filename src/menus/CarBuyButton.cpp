#include "menus/CarBuyButton.hpp"

#include "platform/core/Log.hpp"
#include "platform/core/Operations.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"
#include "profile/NumberFormat.hpp"
#include "profile/S_AllCars.hpp"
#include "profile/S_MyResources.hpp"

namespace rr {

void CarBuyButton::OnStart() {
    if (!InitializedByStorePanel) Init();
}

void CarBuyButton::Init() {
    // Several buttons live at once, so each binds under its own car; here, once `id` is
    // surely the one the scene gave.
    Operations::Bind("CarBuyButton." + std::to_string(id) + ".BuyWithCash", this, &CarBuyButton::BuyWithCash);
    const S_AllCars* catalog = S_AllCars::Instance();
    if (!catalog->IsCarIndex(id)) {
        Log::Error("CarBuyButton on " + Obj().Path() + ": car " + std::to_string(id) + " is not in the catalog of " +
                   std::to_string(catalog->CarCount()) + " cars");
        return;
    }
    if (Image* picture = image.Get()) picture->sprite = S_MyResources::Instance()->CarButtonSpriteOf(id);
    if (Text* price = PriceCashText.Get())
        price->text = NumberFormat::Player().N0(catalog->CarPrices[static_cast<size_t>(id)]);
}

void CarBuyButton::BuyWithCash() {
    if (S_AllCars::Instance()->BuyCar(id, true)) Obj().SetActive(false);
}

}  // namespace rr
