#pragma once

#include <glm/vec4.hpp>
#include <memory>
#include <string>
#include <vector>

#include "platform/assets/JsonReader.hpp"
#include "platform/vehicle_kit/CarTemplate.hpp"
#include "profile/S_CarDescription.hpp"

namespace rr {

// The car catalog: every car the player can drive, with its price, its description for the
// garage, the save-file key of its owned flag and its spark colour; and, in the save file,
// the selected car and the cars owned. Car 0 is the starter car.
//
//   {"type": "S_AllCars",
//    "cars": [{"template": "cars/rookie.json", "price": 0, "ownedKey": "Car0Owned",
//              "color": [1, 0, 0, 1], "description": <S_CarDescription>}, ...]}
//
// The arrays below are indexed alike by the car index. A car file that cannot be read gets
// one error line and the kit's stock car in its place, so the indices stay as they are.
class S_AllCars {
public:
    static constexpr const char* kAssetType = "S_AllCars";
    static constexpr const char* kCurrentCarKey = "currentCar";

    std::vector<std::shared_ptr<const CarTemplate>> carTemplates;
    std::vector<int> CarPrices;
    std::vector<S_CarDescription> carDescriptions;
    std::vector<std::string> CarOwnedKeys;
    // The garage's spark colour per car (RGBA).
    std::vector<glm::vec4> CarColors;
    static constexpr glm::vec4 kDefaultSparkColor{1.0f, 1.0f, 1.0f, 1.0f};

    // Loads "S_AllCars" from the game's resources on first use. A missing or unusable file
    // gets one error line and a catalog of the stock car alone, so callers never meet a
    // missing catalog.
    static const S_AllCars* Instance();
    // Forgets the cached catalog (tests, or after the resources change).
    static void ResetInstance();

    int CarCount() const { return static_cast<int>(carTemplates.size()); }
    bool IsCarIndex(int index) const { return index >= 0 && index < CarCount(); }

    // The selected car, read from and written to the save file on every access.
    int PP_CurrentCar() const;
    void SetPP_CurrentCar(int index) const;
    // The selected car's template. A stored index that names no car gives car 0, with an
    // error line (the stored value is kept).
    std::shared_ptr<const CarTemplate> CurrentCarPrefab() const;
    // Car `index`'s template; car 0's (with an error line) for an index that names no car.
    std::shared_ptr<const CarTemplate> CarPrefab(int index) const;

    // The spark colour of car `index`: white where CarColors holds no colour for it (a
    // catalog made in code may hold fewer colours than cars).
    glm::vec4 SparkColor(int index) const;

    // The owned flag of car `index` is set. False for an index that names no car.
    bool IsCarBought(int index) const;
    // Every car from 1 to the last is owned (car 0 is not looked at); true with one car.
    bool AlLCarsBought() const;
    // Without cash: owns the car (the selection stays). With cash: only when the cash is
    // strictly above the price, pays it, owns and selects the car; otherwise the "Not
    // Enough Money" dialog and no change. An index that names no car: an error line, false.
    bool BuyCar(int index, bool withCash) const;

    static S_AllCars FromJson(JsonReader& reader);
};

}  // namespace rr
