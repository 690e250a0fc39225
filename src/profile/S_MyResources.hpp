#pragma once

#include <string>
#include <vector>

#include "platform/assets/JsonReader.hpp"
#include "platform/core/Template.hpp"

namespace rr {

// Art and panel templates several screens share: the countdown's sprites by seconds left (0
// GO, 1 to 3 the digits; at least four, any further ones unused), the buy buttons' car pictures (car i >= 1 uses entry i - 1), and the names of
// the rate-us and try-new-car panel templates in the TemplateLibrary.
//
//   {"type": "S_MyResources", "CountdownSprites": ["CountdownGo", "Countdown1", ...],
//    "CarButtonSprite": [...], "rateUsPanel": "RateUsPanel", "tryNewCarPanel": "TryNewCarPanel"}
class S_MyResources {
public:
    static constexpr const char* kAssetType = "S_MyResources";
    static constexpr int kCountdownSpriteCount = 4;

    std::vector<std::string> CountdownSprites;
    std::vector<std::string> CarButtonSprite;
    std::string rateUsPanel = "RateUsPanel";
    std::string tryNewCarPanel = "TryNewCarPanel";

    // Loads "S_MyResources" on first use. A missing or unusable file gets one error line
    // and the defaults (no sprites, the two panel names above).
    static const S_MyResources* Instance();
    static void ResetInstance();

    // The countdown sprite for `secondsLeft` (0 GO .. 3), empty when there is none.
    std::string CountdownSprite(int secondsLeft) const;
    // The buy-button picture of car `carIndex` (>= 1), empty when there is none.
    std::string CarButtonSpriteOf(int carIndex) const;
    // The registered panel templates; nullptr (with an error line) when none is registered.
    const Template* RateUsPanelTemplate() const;
    const Template* TryNewCarPanelTemplate() const;

    static S_MyResources FromJson(JsonReader& reader);
};

}  // namespace rr
