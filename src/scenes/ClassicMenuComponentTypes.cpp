/*
 * Publishes the classic home menu's components to scene documents by pairing string keys with
 * member pointers. Declare runs four helpers, and each type's chain of Field and Operation calls
 * extends the table opened for it. The string is what a document writes, so renaming a C++ member
 * only means changing the pointer here, while changing the string breaks the documents that use
 * it. The compiler checks the pointers but not the strings.
 */
#include "scenes/ClassicMenuComponentTypes.hpp"

#include "menus/MainInfoPanel.hpp"
#include "menus/MainMenuPanel.hpp"
#include "menus/MainSettingsPanel.hpp"
#include "menus/TopBar.hpp"
#include "platform/document/ComponentTypes.hpp"
#include "profile/GameManager.hpp"

namespace rr {
namespace {

void DeclareMainMenuPanel() {
    // PlayButton is an operation here, the member function of that name, whereas BackButton is a
    // field. In the garage table the PlayButton key is a field, so what a key means depends on the
    // component it is used on.
    ComponentTypes::Declare<MainMenuPanel>("MainMenuPanel")
        .Field("MainMenusPanel", &MainMenuPanel::MainMenusPanel)
        .Field("LevelSelectPanel", &MainMenuPanel::LevelSelectPanel)
        .Field("GarageCarSelectionPanel", &MainMenuPanel::GarageCarSelectionPanel)
        .Field("SettingsPanel", &MainMenuPanel::SettingsPanel)
        .Field("RateUsPanel", &MainMenuPanel::RateUsPanel)
        .Field("StorePanel", &MainMenuPanel::StorePanel)
        .Field("QuitPanel", &MainMenuPanel::QuitPanel)
        .Field("TutFinger", &MainMenuPanel::TutFinger)
        .Field("InfoPanel", &MainMenuPanel::InfoPanel)
        .Field("canvas", &MainMenuPanel::canvas)
        .Field("Panel", &MainMenuPanel::Panel)
        .Field("BackButton", &MainMenuPanel::BackButton)
        .Field("QuitImage", &MainMenuPanel::QuitImage)
        .Field("BackImage", &MainMenuPanel::BackImage)
        .Field("TryNewCarPanel", &MainMenuPanel::TryNewCarPanel)
        .Operation("InitMainMenu", &MainMenuPanel::InitMainMenu)
        .Operation("PlayButton", &MainMenuPanel::PlayButton)
        .Operation("InitAllPanels", &MainMenuPanel::InitAllPanels)
        .Operation("PlayLevel", &MainMenuPanel::PlayLevel)
        .Operation("TryNewCar", &MainMenuPanel::TryNewCar)
        .Operation("GoBack", &MainMenuPanel::GoBack)
        .Operation("QuitTheGame", &MainMenuPanel::QuitTheGame)
        .Operation("RateUsOnPlayStore", &MainMenuPanel::RateUsOnPlayStore);
}

void DeclareTopBarAndDialog() {
    // Nothing here links a button to its action: StoreBtn and OpenStorePanel are independent
    // entries, so a new button with an action needs both a field and an operation.
    ComponentTypes::Declare<TopBar>("TopBar")
        .Field("SettingBtn", &TopBar::SettingBtn)
        .Field("RateUsBtn", &TopBar::RateUsBtn)
        .Field("StoreBtn", &TopBar::StoreBtn)
        .Operation("OpenSettings", &TopBar::OpenSettings)
        .Operation("OpenRateUsPanel", &TopBar::OpenRateUsPanel)
        .Operation("OpenStorePanel", &TopBar::OpenStorePanel);
    ComponentTypes::Declare<MainInfoPanel>("MainInfoPanel")
        .Field("Heading", &MainInfoPanel::Heading)
        .Field("Paragraph", &MainInfoPanel::Paragraph)
        .Operation("OpenPanel", &MainInfoPanel::OpenPanel)
        .Operation("ShowNotEnoughMoney", &MainInfoPanel::ShowNotEnoughMoney);
}

void DeclareSettings() {
    // Sound and music each have separate ON and OFF fields but a single change operation, while
    // the two control schemes have one toggle and one operation each.
    ComponentTypes::Declare<MainSettingsPanel>("MainSettingsPanel")
        .Field("ButtonToggle", &MainSettingsPanel::ButtonToggle)
        .Field("SteeringToggle", &MainSettingsPanel::SteeringToggle)
        .Field("SoundON", &MainSettingsPanel::SoundON)
        .Field("SoundOFF", &MainSettingsPanel::SoundOFF)
        .Field("MusicON", &MainSettingsPanel::MusicON)
        .Field("MusicOFF", &MainSettingsPanel::MusicOFF)
        .Operation("ChangeSound", &MainSettingsPanel::ChangeSound)
        .Operation("ChangeMusic", &MainSettingsPanel::ChangeMusic)
        .Operation("SetButtonControls", &MainSettingsPanel::SetButtonControls)
        .Operation("SetSteeringWheelControls", &MainSettingsPanel::SetSteeringWheelControls)
        .Operation("OpenPrivacyPolicy", &MainSettingsPanel::OpenPrivacyPolicy)
        .Operation("ApplySettings", &MainSettingsPanel::ApplySettings);
}

// The panel record's back step is a control of the classic home.
void DeclareProfile() {
    // ClassicHomeScene also sets InfoPanel in code after building its document, since the profile
    // may come from an earlier home and has to point at the new home's panel.
    ComponentTypes::Declare<GameManager>("GameManager")
        .Field("InfoPanel", &GameManager::InfoPanel)
        .Operation("HandleBackButton", &GameManager::HandleBackButton);
}

}  // namespace

void ClassicMenuComponentTypes::Declare() {
    DeclareMainMenuPanel();
    DeclareTopBarAndDialog();
    DeclareSettings();
    DeclareProfile();
}

}  // namespace rr
