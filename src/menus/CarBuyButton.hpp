#pragma once

#include "platform/core/Component.hpp"
#include "platform/core/Object.hpp"

namespace rr {

class Image;
class Text;

// One car on the store shelf: its picture and price, sold for cash with one press. A sold
// car's button leaves the shelf at once.
class CarBuyButton : public Component {
public:
    // The car this button sells (1 or higher: car 0 is the starter car).
    int id = 1;
    Weak<Image> image;
    Weak<Text> PriceCashText;
    // The store initialises its own buttons; a stand-alone button does it itself.
    bool InitializedByStorePanel = false;

    // The car's picture and its price; binds "CarBuyButton.<id>.BuyWithCash".
    void Init();
    void BuyWithCash();

protected:
    void OnStart() override;
};

}  // namespace rr
