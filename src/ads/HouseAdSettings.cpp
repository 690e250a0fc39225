/*
 * Reads the house ads and their delay from JSON, refusing unknown fields, a delay that is not
 * positive, an ad without a sprite and an empty list.
 */
#include "ads/HouseAdSettings.hpp"

#include "ads/SettingsFields.hpp"
#include "platform/assets/Assets.hpp"
#include "platform/assets/JsonReader.hpp"

namespace rr {

HouseAdSettings HouseAdSettings::FromJson(const JsonReader& r) {
    SettingsFields::OnlyKnown(r, {"adChangeDelay", "ads"});
    HouseAdSettings s;
    s.adChangeDelay = r.Float("adChangeDelay", s.adChangeDelay);
    // Negated so that NaN, which fails every comparison, is refused along with 0 and negative
    // values.
    if (!(s.adChangeDelay > 0.0f)) r.Fail("adChangeDelay", "must be more than 0 seconds");
    s.ads = r.Array("ads", [](JsonReader& item) {
        SettingsFields::OnlyKnown(item, {"adSprite", "adLink"});
        HouseAd ad;
        ad.adSprite = item.String("adSprite");
        if (ad.adSprite.empty()) item.Fail("adSprite", "must name a sprite");
        ad.adLink = SettingsFields::Address(item, "adLink");
        return ad;
    });
    if (s.ads.empty()) r.Fail("ads", "must hold at least one house ad");
    return s;
}

HouseAdSettings HouseAdSettings::Load() { return Assets::LoadFile<HouseAdSettings>(kFile); }

}  // namespace rr
