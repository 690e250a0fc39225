/*
 * Publishes the front end's components to scene documents: each ComponentTypes::Declare call opens
 * a table for one type, and the chained calls add its keys for fields, operations, methods and
 * setters. FrontEndComponentTypes::Declare runs the five helpers in turn, and each type is
 * declared in just one of them. The entries are plain member pointers, except for the orbit
 * camera's setter, which reads a second file. A key string is what documents write, so it has to
 * stay the same when the C++ member behind it is renamed.
 */
#include "scenes/FrontEndComponentTypes.hpp"

#include "ads/AdMediationTestDemo.hpp"
#include "ads/AppPlatformInit.hpp"
#include "ads/GDPRScript.hpp"
#include "ads/InGameAd.hpp"
#include "ads/InitializeAdsManager.hpp"
#include "ads/TopBannerRoom.hpp"
#include "audio/SoundManager.hpp"
#include "loading/LoadingDetails.hpp"
#include "loading/LoadingManager.hpp"
#include "menus/AnimatedObject.hpp"
#include "menus/BackStack.hpp"
#include "menus/BottomLeftPanel.hpp"
#include "menus/CarBuyButton.hpp"
#include "menus/GaragePanel.hpp"
#include "menus/InformationDetails.hpp"
#include "menus/InformationPanel.hpp"
#include "menus/ControlsPanel.hpp"
#include "menus/DisplayPanel.hpp"
#include "menus/KeyRebinder.hpp"
#include "menus/LevelButton.hpp"
#include "menus/LevelsPanel.hpp"
#include "menus/MainMenu.hpp"
#include "menus/MoreGamesDetails.hpp"
#include "menus/MoreGamesPanel.hpp"
#include "menus/PrivacyPolicy.hpp"
#include "menus/RateUsPanel.hpp"
#include "menus/SettingsPanel.hpp"
#include "menus/SmoothOrbitCam.hpp"
#include "menus/StorePanel.hpp"
#include "menus/TryNewCarPanel.hpp"
#include "platform/animation/Animator.hpp"
#include "platform/assets/Assets.hpp"
#include "platform/document/ComponentTypes.hpp"
#include "platform/effects/ParticleSystem.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Slider.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/Toggle.hpp"
#include "profile/GameManager.hpp"
#include "profile/TopBarLink.hpp"
#include "scenes/MenuSceneStart.hpp"

namespace rr {
namespace {

// The controls, display, information and sound types are declared here too, so look in this helper
// before adding a declaration for one of them elsewhere.
void DeclareLoadingAndProfile() {
    // LoadingDetails has fields and no operations, LoadingManager the reverse: a document fills in
    // the first and calls LoadScene on the second.
    ComponentTypes::Declare<LoadingDetails>("LoadingDetails")
        .Field("loadingText", &LoadingDetails::loadingText)
        .Field("loadingTime", &LoadingDetails::loadingTime);
    ComponentTypes::Declare<LoadingManager>("LoadingManager").Operation("LoadScene", &LoadingManager::LoadScene);
    // Only InfoPanel is exposed here. ClassicMenuComponentTypes declares the same type under the
    // same name with HandleBackButton added, so a change to one table does not carry over to the
    // other.
    ComponentTypes::Declare<GameManager>("GameManager").Field("InfoPanel", &GameManager::InfoPanel);
    ComponentTypes::Declare<TopBarLink>("TopBarLink").Field("cashButtonText", &TopBarLink::cashButtonText);
    ComponentTypes::Declare<InformationPanel>("InformationPanel")
        .Operation("Open", &InformationPanel::Open)
        .Operation("NotEnoughMoney", &InformationPanel::NotEnoughMoney);
    // ListenFor belongs to this panel and Listen to KeyRebinder, but RestoreDefaults exists on
    // both, so which function runs depends on the component the document calls.
    ComponentTypes::Declare<ControlsPanel>("ControlsPanel")
        .Field("ControlsContent", &ControlsPanel::ControlsContent)
        .Field("ControlsMessageText", &ControlsPanel::ControlsMessageText)
        .Operation("OpenPanel", &ControlsPanel::OpenPanel)
        .Operation("ClosePanel", &ControlsPanel::ClosePanel)
        .Operation("RestoreDefaults", &ControlsPanel::RestoreDefaults)
        .Operation("ListenFor", &ControlsPanel::ListenFor);
    // Each toggle, and the slider, has its own Set operation, and quality is split into three
    // toggles with three operations instead of one operation taking a level. RenderScaleText is
    // the one field without an operation named after it. A new option that follows this pattern
    // needs both a field entry and an operation entry.
    ComponentTypes::Declare<DisplayPanel>("DisplayPanel")
        .Field("FullScreenToggle", &DisplayPanel::FullScreenToggle)
        .Field("RenderScaleSlider", &DisplayPanel::RenderScaleSlider)
        .Field("RenderScaleText", &DisplayPanel::RenderScaleText)
        .Field("VsyncToggle", &DisplayPanel::VsyncToggle)
        .Field("LowQualityToggle", &DisplayPanel::LowQualityToggle)
        .Field("MediumQualityToggle", &DisplayPanel::MediumQualityToggle)
        .Field("HighQualityToggle", &DisplayPanel::HighQualityToggle)
        .Field("FpsCounterToggle", &DisplayPanel::FpsCounterToggle)
        .Field("HrtfToggle", &DisplayPanel::HrtfToggle)
        .Operation("OpenPanel", &DisplayPanel::OpenPanel)
        .Operation("ClosePanel", &DisplayPanel::ClosePanel)
        .Operation("SetFullScreen", &DisplayPanel::SetFullScreen)
        .Operation("SetRenderScale", &DisplayPanel::SetRenderScale)
        .Operation("SetVsync", &DisplayPanel::SetVsync)
        .Operation("SetLowQuality", &DisplayPanel::SetLowQuality)
        .Operation("SetMediumQuality", &DisplayPanel::SetMediumQuality)
        .Operation("SetHighQuality", &DisplayPanel::SetHighQuality)
        .Operation("SetFpsCounter", &DisplayPanel::SetFpsCounter)
        .Operation("SetHrtf", &DisplayPanel::SetHrtf);
    ComponentTypes::Declare<KeyRebinder>("KeyRebinder")
        .Field("message", &KeyRebinder::message)
        .Operation("Listen", &KeyRebinder::Listen)
        .Operation("Rebind", &KeyRebinder::Rebind)
        .Operation("RestoreDefaults", &KeyRebinder::RestoreDefaults);
    // Close is registered twice, once as an operation and once as a method, so a document can
    // reach the same function through either kind of entry. Dropping one of the lines would break
    // the documents that rely on that kind.
    ComponentTypes::Declare<InformationDetails>("InformationDetails")
        .Field("infoHeading", &InformationDetails::infoHeading)
        .Field("infoParagraph", &InformationDetails::infoParagraph)
        .Operation("Close", &InformationDetails::Close)
        .Method("Close", &InformationDetails::Close);
    // Two keys differ from their members: MusicVolume calls SetMusicVolume and SFXVolume calls
    // SetSFXVolume. Searching the documents for the C++ names will not find those uses.
    ComponentTypes::Declare<SoundManager>("SoundManager")
        .Operation("PlayMusic", &SoundManager::PlayMusic)
        .Operation("PlayMusicSmooth", &SoundManager::PlayMusicSmooth)
        .Operation("PauseMusic", &SoundManager::PauseMusic)
        .Operation("PauseMusicSmooth", &SoundManager::PauseMusicSmooth)
        .Operation("ResumeMusic", &SoundManager::ResumeMusic)
        .Operation("MusicVolume", &SoundManager::SetMusicVolume)
        .Operation("SFXVolume", &SoundManager::SetSFXVolume);
}

void DeclareMenu() {
    // MainMenuPanel and TryNewCarPanel are fields of MainMenu here, although both are also names
    // of component types. Renaming one of those types therefore leaves these two keys as they are.
    ComponentTypes::Declare<MainMenu>("MainMenu")
        .Field("Panel", &MainMenu::Panel)
        .Field("BackButton", &MainMenu::BackButton)
        .Field("BackImage", &MainMenu::BackImage)
        .Field("QuitImage", &MainMenu::QuitImage)
        .Field("QuitPanel", &MainMenu::QuitPanel)
        .Field("MainMenuPanel", &MainMenu::MainMenuPanel)
        .Field("canvas", &MainMenu::canvas)
        .Field("TryNewCarPanel", &MainMenu::TryNewCarPanel)
        .Operation("InitMainMenu", &MainMenu::InitMainMenu)
        .Operation("PlayLevel", &MainMenu::PlayLevel)
        .Operation("TryNewCar", &MainMenu::TryNewCar)
        .Operation("GoBack", &MainMenu::GoBack)
        .Operation("QuitTheGame", &MainMenu::QuitTheGame);
    // Documents can call Pop but have no key for adding an entry, so entries have to be added from
    // code.
    ComponentTypes::Declare<BackStack>("BackStack").Operation("Pop", &BackStack::Pop);
    ComponentTypes::Declare<MenuSceneStart>("MenuSceneStart")
        .Field("TopBarPanel", &MenuSceneStart::TopBarPanel)
        .Field("PrivacyPanel", &MenuSceneStart::PrivacyPanel);
    ComponentTypes::Declare<BottomLeftPanel>("BottomLeftPanel")
        .Field("StoreButton", &BottomLeftPanel::StoreButton)
        .Field("MoreGamesButton", &BottomLeftPanel::MoreGamesButton)
        .Field("AnimatedObject", &BottomLeftPanel::AnimatedObject)
        .Field("animator", &BottomLeftPanel::animator)
        .Operation("ShowBottomLeftPanel", &BottomLeftPanel::ShowBottomLeftPanel)
        .Operation("MoveUpBottomLeftPanel", &BottomLeftPanel::MoveUpBottomLeftPanel);
    ComponentTypes::Declare<AnimatedObject>("AnimatedObject")
        .Field("playOnEnable", &AnimatedObject::playOnEnable)
        .Field("animator", &AnimatedObject::animator)
        .Field("trigger", &AnimatedObject::trigger);
    ComponentTypes::Declare<LevelsPanel>("LevelsPanel")
        .Field("Panel", &LevelsPanel::Panel)
        .Field("content", &LevelsPanel::content)
        .Field("ClearedLevelSprite", &LevelsPanel::ClearedLevelSprite)
        .Field("NewLevelSprite", &LevelsPanel::NewLevelSprite)
        .Field("levelButtonClearedColor", &LevelsPanel::levelButtonClearedColor)
        .Field("levelButtonNewColor", &LevelsPanel::levelButtonNewColor)
        .Operation("OpenPanel", &LevelsPanel::OpenPanel)
        .Operation("SelectLevel", &LevelsPanel::SelectLevel);
    // No operation or method is declared, unlike the classic LevelButtonProperties with its
    // SelectThisLevel; the named way to select a level here is SelectLevel on LevelsPanel.
    ComponentTypes::Declare<LevelButton>("LevelButton")
        .Field("levelNumberText", &LevelButton::levelNumberText)
        .Field("Stars", &LevelButton::Stars)
        .Field("button", &LevelButton::button);
}

void DeclarePanels() {
    // The three control toggles each have an operation here, but the two sliders do not: the
    // volume operations are MusicVolume and SFXVolume on SoundManager.
    ComponentTypes::Declare<SettingsPanel>("SettingsPanel")
        .Field("Panel", &SettingsPanel::Panel)
        .Field("MusicSlider", &SettingsPanel::MusicSlider)
        .Field("SFXSlider", &SettingsPanel::SFXSlider)
        .Field("ButtonToggle", &SettingsPanel::ButtonToggle)
        .Field("TiltToggle", &SettingsPanel::TiltToggle)
        .Field("SteeringToggle", &SettingsPanel::SteeringToggle)
        .Operation("OpenPanel", &SettingsPanel::OpenPanel)
        .Operation("SetButtonControls", &SettingsPanel::SetButtonControls)
        .Operation("SetTiltControls", &SettingsPanel::SetTiltControls)
        .Operation("SetSteeringWheelControls", &SettingsPanel::SetSteeringWheelControls);
    // Unlike MoreGamesPanel, this table has no Close key, so a document can call OpenPanel, Accept
    // and ReadMore and nothing else.
    ComponentTypes::Declare<PrivacyPolicy>("PrivacyPolicy")
        .Field("Panel", &PrivacyPolicy::Panel)
        .Operation("OpenPanel", &PrivacyPolicy::OpenPanel)
        .Operation("Accept", &PrivacyPolicy::Accept)
        .Operation("ReadMore", &PrivacyPolicy::ReadMore);
    ComponentTypes::Declare<MoreGamesPanel>("MoreGamesPanel")
        .Field("Panel", &MoreGamesPanel::Panel)
        .Operation("OpenPanel", &MoreGamesPanel::OpenPanel)
        .Operation("Close", &MoreGamesPanel::Close)
        .Operation("OpenLink", &MoreGamesPanel::OpenLink);
    // The declaration matters even without keys, because it is what ties the type to the name a
    // document uses.
    ComponentTypes::Declare<MoreGamesDetails>("MoreGamesDetails");
    ComponentTypes::Declare<RateUsPanel>("RateUsPanel")
        .Field("filledStars", &RateUsPanel::filledStars)
        .Field("unfilledStars", &RateUsPanel::unfilledStars)
        .Field("rateUsButton", &RateUsPanel::rateUsButton)
        .Field("fingerAnimation", &RateUsPanel::fingerAnimation)
        .Operation("FillStars", &RateUsPanel::FillStars)
        .Operation("Rate", &RateUsPanel::Rate)
        .Operation("Cancel", &RateUsPanel::Cancel);
    ComponentTypes::Declare<TryNewCarPanel>("TryNewCarPanel")
        .Operation("TryCar", &TryNewCarPanel::TryCar)
        .Operation("Close", &TryNewCarPanel::Close);
}

void DeclareGarageAndStore() {
    // The keys match those of the classic GarageSelectionPanel one for one, except that CarColors
    // exists only there. The two tables are independent, so a key meant for both garages has to be
    // added in both places.
    ComponentTypes::Declare<GaragePanel>("GaragePanel")
        .Field("panel", &GaragePanel::panel)
        .Field("NextButton", &GaragePanel::NextButton)
        .Field("PreviousButton", &GaragePanel::PreviousButton)
        .Field("BuyCarButton", &GaragePanel::BuyCarButton)
        .Field("PlayButton", &GaragePanel::PlayButton)
        .Field("carPriceText", &GaragePanel::carPriceText)
        .Field("SpeedFilledImage", &GaragePanel::SpeedFilledImage)
        .Field("HandlingFilledImage", &GaragePanel::HandlingFilledImage)
        .Field("BrakeFilledImage", &GaragePanel::BrakeFilledImage)
        .Field("GripFilledImage", &GaragePanel::GripFilledImage)
        .Field("CarsName", &GaragePanel::CarsName)
        .Field("SparkParticle", &GaragePanel::SparkParticle)
        .Field("SparkParticleTwo", &GaragePanel::SparkParticleTwo)
        .Operation("Init", &GaragePanel::Init)
        .Operation("UpdatePanel", &GaragePanel::UpdatePanel)
        .Operation("OpenPanel", &GaragePanel::OpenPanel)
        .Operation("NextCar", &GaragePanel::NextCar)
        .Operation("PreviousCar", &GaragePanel::PreviousCar)
        .Operation("BuyCar", &GaragePanel::BuyCar)
        .Operation("Play", &GaragePanel::Play)
        .Operation("StopSpark", &GaragePanel::StopSpark)
        .Operation("UpdateCheckMoreCarsPanel", &GaragePanel::UpdateCheckMoreCarsPanel);
    ComponentTypes::Declare<SmoothOrbitCam>("SmoothOrbitCam")
        .Field("target", &SmoothOrbitCam::target)
        .Field("targetOffset", &SmoothOrbitCam::targetOffset)
        // The camera's figures from their own file, which must be usable.
        .Setter("tuning", [](SmoothOrbitCam& orbit, const JsonReader& r, DocumentScope&) {
            // The string is the path of a second file. It is used to load the figures and again as
            // the name handed to the reader, so the reader carries the tuning file's name and not
            // the scene document's.
            const nlohmann::json json = Assets::ReadJsonFile(r.AsString());
            // The parsed json sits in a named local so that it is still alive while ReadTuning
            // takes values through the reader.
            JsonReader tuning(json, r.AsString());
            orbit.ReadTuning(tuning);
        });
    ComponentTypes::Declare<StorePanel>("StorePanel")
        .Field("Panel", &StorePanel::Panel)
        .Field("CarsPanel", &StorePanel::CarsPanel)
        .Field("CarsToggle", &StorePanel::CarsToggle)
        .Operation("Init", &StorePanel::Init)
        .Operation("UpdateStore", &StorePanel::UpdateStore)
        .Operation("OpenPanel", &StorePanel::OpenPanel)
        .Operation("OpenCarsPanel", &StorePanel::OpenCarsPanel)
        .Operation("ClickCarsToggle", &StorePanel::ClickCarsToggle);
    // BuyWithCash is a method entry, where StorePanel above uses operations, so keep its kind when
    // editing. InitializedByStorePanel is an ordinary field, which means a document can set it
    // too.
    ComponentTypes::Declare<CarBuyButton>("CarBuyButton")
        .Field("id", &CarBuyButton::id)
        .Field("image", &CarBuyButton::image)
        .Field("PriceCashText", &CarBuyButton::PriceCashText)
        .Field("InitializedByStorePanel", &CarBuyButton::InitializedByStorePanel)
        .Method("BuyWithCash", &CarBuyButton::BuyWithCash);
}

void DeclareAds() {
    ComponentTypes::Declare<InitializeAdsManager>("InitializeAdsManager").Field("TestAds", &InitializeAdsManager::TestAds);
    // The keys keep the members' own capitals: resetGDPRConsentMessage starts in lower case and
    // OpenPrivacyChoices does not, and documents have to follow suit.
    ComponentTypes::Declare<GDPRScript>("GDPRScript")
        .Field("testDeviceHashedId", &GDPRScript::testDeviceHashedId)
        .Operation("resetGDPRConsentMessage", &GDPRScript::resetGDPRConsentMessage)
        .Operation("OpenPrivacyChoices", &GDPRScript::OpenPrivacyChoices);
    ComponentTypes::Declare<AppPlatformInit>("AppPlatformInit");
    ComponentTypes::Declare<TopBannerRoom>("TopBannerRoom");
    ComponentTypes::Declare<InGameAd>("InGameAd")
        .Field("adChangeDelay", &InGameAd::adChangeDelay)
        .Operation("openInHouseAd", &InGameAd::openInHouseAd);
    // Fields and operations do not pair off one to one: there are seven buttons and six
    // operations. For example, bannerBtn sits beside showBannerAd, but resetGDPRBtn has no
    // operation in this table; resetGDPRConsentMessage is declared on GDPRScript. In turn,
    // showAdInspector has no button field named after it.
    ComponentTypes::Declare<AdMediationTestDemo>("AdMediationTestDemo")
        .Field("testSuiteBtn", &AdMediationTestDemo::testSuiteBtn)
        .Field("bannerBtn", &AdMediationTestDemo::bannerBtn)
        .Field("rectBtn", &AdMediationTestDemo::rectBtn)
        .Field("intersBtn", &AdMediationTestDemo::intersBtn)
        .Field("rewardedBtn", &AdMediationTestDemo::rewardedBtn)
        .Field("resetGDPRBtn", &AdMediationTestDemo::resetGDPRBtn)
        .Field("appOpenAdBtn", &AdMediationTestDemo::appOpenAdBtn)
        .Operation("showBannerAd", &AdMediationTestDemo::showBannerAd)
        .Operation("showRectAd", &AdMediationTestDemo::showRectAd)
        .Operation("showOpenAppAd", &AdMediationTestDemo::showOpenAppAd)
        .Operation("showInters", &AdMediationTestDemo::showInters)
        .Operation("showRewarded", &AdMediationTestDemo::showRewarded)
        .Operation("showAdInspector", &AdMediationTestDemo::showAdInspector);
}

}  // namespace

// The helpers have internal linkage, so their types reach documents only through these calls; a
// new helper that is not called here would declare nothing.
void FrontEndComponentTypes::Declare() {
    DeclareLoadingAndProfile();
    DeclareMenu();
    DeclarePanels();
    DeclareGarageAndStore();
    DeclareAds();
}

}  // namespace rr
