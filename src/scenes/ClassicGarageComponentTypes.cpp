/*
 * Binds string keys to members of the classic garage, level list and level button components, so
 * that a scene document can fill their fields and call their operations by name. Declare runs two
 * helpers, one per area, and each chains its entries onto the table that ComponentTypes::Declare
 * returns. The garage's Cars list has no key here: ClassicGarageSceneContent fills it from the car
 * catalog once the document has been built.
 */
#include "scenes/ClassicGarageComponentTypes.hpp"

#include "menus/GarageSelectionPanel.hpp"
#include "menus/LevelButtonProperties.hpp"
#include "menus/LevelSelectionPanel.hpp"
#include "platform/document/ComponentTypes.hpp"
#include "platform/effects/ParticleSystem.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/ScrollRect.hpp"
#include "platform/ui/Text.hpp"

namespace rr {
namespace {

void DeclareGarage() {
    // PlayButton is a field and Play an operation, so the two keys are not interchangeable.
    ComponentTypes::Declare<GarageSelectionPanel>("GarageSelectionPanel")
        .Field("panel", &GarageSelectionPanel::panel)
        .Field("NextButton", &GarageSelectionPanel::NextButton)
        .Field("PreviousButton", &GarageSelectionPanel::PreviousButton)
        .Field("BuyCarButton", &GarageSelectionPanel::BuyCarButton)
        .Field("PlayButton", &GarageSelectionPanel::PlayButton)
        .Field("carPriceText", &GarageSelectionPanel::carPriceText)
        .Field("SpeedFilledImage", &GarageSelectionPanel::SpeedFilledImage)
        .Field("HandlingFilledImage", &GarageSelectionPanel::HandlingFilledImage)
        .Field("BrakeFilledImage", &GarageSelectionPanel::BrakeFilledImage)
        .Field("GripFilledImage", &GarageSelectionPanel::GripFilledImage)
        .Field("CarsName", &GarageSelectionPanel::CarsName)
        .Field("SparkParticle", &GarageSelectionPanel::SparkParticle)
        .Field("SparkParticleTwo", &GarageSelectionPanel::SparkParticleTwo)
        .Setter("CarColors", [](GarageSelectionPanel& garage, const JsonReader& r, DocumentScope& scope) {
            // Colours go through a setter instead of a plain Field because each entry has to be
            // read with the document's scope. The inner lambda borrows scope by reference, so it
            // must not be kept beyond this call. The result replaces CarColors whole: three
            // entries give a list of three, whatever it held before.
            garage.CarColors = r.AsArray([&scope](JsonReader& color) { return scope.Color(color); });
        })
        .Operation("Init", &GarageSelectionPanel::Init)
        .Operation("UpdatePanel", &GarageSelectionPanel::UpdatePanel)
        .Operation("OpenPanel", &GarageSelectionPanel::OpenPanel)
        .Operation("NextCar", &GarageSelectionPanel::NextCar)
        .Operation("PreviousCar", &GarageSelectionPanel::PreviousCar)
        .Operation("BuyCar", &GarageSelectionPanel::BuyCar)
        .Operation("Play", &GarageSelectionPanel::Play)
        .Operation("StopSpark", &GarageSelectionPanel::StopSpark)
        .Operation("UpdateCheckMoreCarsPanel", &GarageSelectionPanel::UpdateCheckMoreCarsPanel);
}

void DeclareLevelList() {
    ComponentTypes::Declare<LevelSelectionPanel>("LevelSelectionPanel")
        .Field("LevelPrefab", &LevelSelectionPanel::LevelPrefab)
        .Field("LevelGenerationParent", &LevelSelectionPanel::LevelGenerationParent)
        .Field("myScrollRect", &LevelSelectionPanel::myScrollRect)
        .Field("buttonSpacing", &LevelSelectionPanel::buttonSpacing)
        .Operation("LoadLevelsScrollView", &LevelSelectionPanel::LoadLevelsScrollView)
        .Operation("UpdateLevelPanel", &LevelSelectionPanel::UpdateLevelPanel)
        .Operation("SelectedLevel", &LevelSelectionPanel::SelectedLevel)
        .Operation("PlayLevel", &LevelSelectionPanel::PlayLevel);
    // SelectThisLevel is entered with Method, not with Operation as in the panel above. These are
    // separate kinds of entry (InformationDetails registers its Close under both), so moving it to
    // the other kind can hide it from documents that name it.
    ComponentTypes::Declare<LevelButtonProperties>("LevelButtonProperties")
        .Field("LevelNumber", &LevelButtonProperties::LevelNumber)
        .Field("LockLevelBG", &LevelButtonProperties::LockLevelBG)
        .Field("IsLocked", &LevelButtonProperties::IsLocked)
        .Field("Outline", &LevelButtonProperties::Outline)
        .Field("LevelBG", &LevelButtonProperties::LevelBG)
        .Field("CurrentLevelBG", &LevelButtonProperties::CurrentLevelBG)
        .Method("SelectThisLevel", &LevelButtonProperties::SelectThisLevel);
}

}  // namespace

void ClassicGarageComponentTypes::Declare() {
    DeclareGarage();
    DeclareLevelList();
}

}  // namespace rr
