#include "scenes/GameplayScene.hpp"

#include <memory>
#include <string>

#include "audio/GlobalVolumeManager.hpp"
#include "level_run/FireworksScript.hpp"
#include "level_run/Gameplay.hpp"
#include "level_run/GameplayAnimationEvents.hpp"
#include "level_run/GameplayPanels.hpp"
#include "level_run/GameplayParticleSystems.hpp"
#include "level_run/InGamePanels.hpp"
#include "level_run/LevelRunStarter.hpp"
#include "menus/BottomLeftPanel.hpp"
#include "menus/MoreGamesDetails.hpp"
#include "menus/MoreGamesPanel.hpp"
#include "menus/RateUsPanel.hpp"
#include "menus/SettingsPanel.hpp"
#include "menus/TryNewCarPanel.hpp"
#include "platform/animation/Animator.hpp"
#include "platform/animation/AnimatorController.hpp"
#include "platform/assets/AssetError.hpp"
#include "platform/assets/Assets.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/TemplateLibrary.hpp"
#include "platform/effects/ParticleSystem.hpp"
#include "platform/render/Camera.hpp"
#include "platform/sound/AudioListener.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/vehicle_kit/CarController.hpp"  // the cinematic camera's target
#include "platform/vehicle_kit/MobileControls.hpp"
#include "platform/vehicle_kit/MobileDriveButton.hpp"
#include "platform/vehicle_kit/MobileSteeringWheel.hpp"
#include "scenes/MenuLook.hpp"
#include "scenes/SettingsPanelContent.hpp"
#include "scenes/UiKit.hpp"
#include "vehicle/StuntCamera.hpp"
#include "vehicle/StuntCinematicCamera.hpp"

namespace rr {
namespace {

using Place = UiKit::Place;

constexpr glm::vec4 kPanelColor{0.1f, 0.12f, 0.18f, 0.92f};
constexpr glm::vec4 kStarColor{1.0f, 0.85f, 0.2f, 1.0f};
constexpr glm::vec4 kDarkStarColor{0.3f, 0.3f, 0.35f, 1.0f};
constexpr glm::vec4 kDriveButtonColor{1.0f, 1.0f, 1.0f, 0.35f};
constexpr int kStarBursts = 3;

Place Centre(glm::vec2 position, glm::vec2 size) { return Place::At({0.5f, 0.5f}, position, size); }
Place Corner(glm::vec2 anchor, glm::vec2 position, glm::vec2 size) { return Place::At(anchor, position, size); }

// A panel object over the whole screen that starts hidden, with a box in its middle.
SceneObject& MakeHiddenPanel(SceneObject& canvas, const std::string& name, glm::vec2 boxSize) {
    SceneObject& panel = UiKit::MakePanel(canvas, name, Place::Stretch());
    UiKit::MakePanel(panel, "Box", Centre({0.0f, 0.0f}, boxSize), kPanelColor);
    panel.SetActive(false);
    return panel;
}

SceneObject& BoxOf(SceneObject& panel) { return *panel.Find("Box"); }

// The root of a panel template: a UI object over its parent with a dimmed background.
void MakeTemplateRoot(SceneObject& root) {
    root.SetLayer(kUiLayer);
    root.AddComponent<RectTransform>().StretchToParent();
    root.AddComponent<Image>().color = UiKit::kDim;
}

std::shared_ptr<const AnimatorController> PanelController() {
    try {
        return std::make_shared<const AnimatorController>(
            Assets::LoadFile<AnimatorController>(GameplayPanels::kControllerFile));
    } catch (const AssetError& e) {
        Log::Error(std::string(e.what()) + "; the in-level panels will not open");
        return nullptr;
    }
}

// ---- the HUD ---------------------------------------------------------------------------

void AddDriveButton(SceneObject& parent, const std::string& name, DriveControl control, const Place& place,
                    const std::string& label) {
    SceneObject& object = UiKit::MakePanel(parent, name, place, kDriveButtonColor);
    object.AddComponent<MobileDriveButton>(control);
    UiKit::MakeText(object, "Text", label, Place::Stretch(), 20.0f);
}

void BuildDrivingControls(SceneObject& mainPanel) {
    SceneObject& controls = UiKit::MakeObject(mainPanel, "MobileControls", Place::Stretch());
    SceneObject& panel = UiKit::MakeObject(controls, "Panel", Place::Stretch());
    SceneObject& buttons = UiKit::MakeObject(panel, "SteeringButtons", Corner({0.0f, 0.0f}, {200.0f, 100.0f}, {320.0f, 140.0f}));
    AddDriveButton(buttons, "LeftButton", DriveControl::Left, Centre({-80.0f, 0.0f}, {140.0f, 140.0f}), "<");
    AddDriveButton(buttons, "RightButton", DriveControl::Right, Centre({80.0f, 0.0f}, {140.0f, 140.0f}), ">");
    SceneObject& wheel = UiKit::MakePanel(panel, "SteeringWheel", Corner({0.0f, 0.0f}, {200.0f, 150.0f}, {240.0f, 240.0f}),
                                          kDriveButtonColor);
    wheel.AddComponent<MobileSteeringWheel>();
    AddDriveButton(panel, "GasButton", DriveControl::Gas, Corner({1.0f, 0.0f}, {-100.0f, 100.0f}, {140.0f, 140.0f}), "GAS");
    AddDriveButton(panel, "BrakeButton", DriveControl::Brake, Corner({1.0f, 0.0f}, {-260.0f, 90.0f}, {120.0f, 120.0f}), "BRAKE");
    AddDriveButton(panel, "BoostButton", DriveControl::Boost, Corner({1.0f, 0.0f}, {-100.0f, 260.0f}, {110.0f, 110.0f}), "NOS");
    AddDriveButton(panel, "HandbrakeButton", DriveControl::Handbrake, Corner({1.0f, 0.0f}, {-260.0f, 240.0f}, {100.0f, 100.0f}),
                   "HB");
    auto& mobile = controls.AddComponent<MobileControls>();
    mobile.panel = &panel;
    mobile.steeringButtons = &buttons;
    mobile.steeringWheel = &wheel;
}

void BuildHud(SceneObject& canvas, Gameplay& gameplay) {
    SceneObject& mainPanel = UiKit::MakeObject(canvas, "MainPanel", Place::Stretch());
    gameplay.MainPanel = &mainPanel;
    gameplay.levelNumberText = &UiKit::MakeText(mainPanel, "levelNumberText", "LEVEL", Corner({0.0f, 1.0f}, {140.0f, -40.0f}, {240.0f, 50.0f}), 30.0f);
    gameplay.levelTimerText = &UiKit::MakeText(mainPanel, "levelTimerText", "", Corner({0.5f, 1.0f}, {0.0f, -40.0f}, {200.0f, 60.0f}), 40.0f);
    UiKit::MakeButton(mainPanel, "PauseButton", "II", Corner({1.0f, 1.0f}, {-60.0f, -50.0f}, {80.0f, 80.0f}), "Gameplay.Pause");
    BuildDrivingControls(mainPanel);
    Image& countdown = UiKit::MakeImage(canvas, "levelStartCountdownImage", Centre({0.0f, 80.0f}, {260.0f, 260.0f}), "");
    countdown.raycastTarget = false;
    gameplay.levelStartCountdownImage = &countdown;
}

// ---- the in-level panels -----------------------------------------------------------------

void BuildPausePanel(SceneObject& canvas) {
    SceneObject& box = BoxOf(MakeHiddenPanel(canvas, "PausePanel", {520.0f, 500.0f}));
    UiKit::MakeText(box, "PauseTitle", "PAUSED", Centre({0.0f, 190.0f}, {400.0f, 60.0f}), 44.0f);
    UiKit::MakeButton(box, "ResumeButton", "RESUME", Centre({0.0f, 90.0f}, {300.0f, 70.0f}), "Gameplay.Resume");
    UiKit::MakeButton(box, "PauseRestartButton", "RESTART", Centre({0.0f, 0.0f}, {300.0f, 70.0f}), "Gameplay.Restart");
    UiKit::MakeButton(box, "PauseSettingsButton", "SETTINGS", Centre({0.0f, -90.0f}, {300.0f, 70.0f}), "SettingsPanel.OpenPanel");
    UiKit::MakeButton(box, "PauseHomeButton", "MAIN MENU", Centre({0.0f, -180.0f}, {300.0f, 70.0f}), "Gameplay.MainMenu");
}

// The menu's settings panel, opened from the pause panel and drawn over it. The component
// sits on the canvas, which stays active, so closing the panel keeps its sliders listened to;
// it initialises itself because the level run is there.
void BuildSettingsPanel(SceneObject& canvas) {
    SettingsPanel& settings = SettingsPanelContent::Build(canvas, canvas);
    Weak<SceneObject> panel = settings.Panel;
    MenuLook::SecondaryButton(SettingsPanelContent::Box(settings), "CloseSettingsButton", "CLOSE",
                              Centre({0.0f, -195.0f}, {300.0f, 56.0f}), [panel] {
                                  if (SceneObject* live = panel.Get()) live->SetActive(false);
                              });
}

void BuildOneMoreChancePanel(SceneObject& canvas) {
    SceneObject& box = BoxOf(MakeHiddenPanel(canvas, "OneMoreChancePanel", {600.0f, 200.0f}));
    UiKit::MakeText(box, "OneMoreChanceText", "ONE MORE CHANCE", Centre({0.0f, 0.0f}, {560.0f, 80.0f}), 48.0f);
}

void BuildRespawnOfferPanel(SceneObject& canvas, Gameplay& gameplay) {
    SceneObject& box = BoxOf(MakeHiddenPanel(canvas, "RespawnPlayerAdPanel", {620.0f, 480.0f}));
    UiKit::MakeText(box, "RespawnOfferTitle", "CONTINUE?", Centre({0.0f, 190.0f}, {500.0f, 60.0f}), 44.0f);
    Image& ring = UiKit::MakeImage(box, "RespawnFillImage", Centre({0.0f, 60.0f}, {180.0f, 180.0f}), "Ring", kStarColor);
    ring.fillMethod = ImageFillMethod::Radial;
    gameplay.RespawnFillImage = &ring;
    gameplay.RespawnTimerNew = &UiKit::MakeText(box, "RespawnTimerNew", "10", Centre({0.0f, 60.0f}, {160.0f, 100.0f}), 64.0f);
    UiKit::MakeButton(box, "WatchVideoButton", "WATCH VIDEO", Centre({0.0f, -90.0f}, {340.0f, 80.0f}), "Gameplay.PlayRespawnerAd");
    // Without it a video closed before its reward would leave the run held on this panel.
    UiKit::MakeButton(box, "GiveUpButton", "NO THANKS", Centre({0.0f, -190.0f}, {260.0f, 60.0f}), "Gameplay.OnRespawnAdCancelled");
}

void BuildMissionFailedPanel(SceneObject& canvas, Gameplay& gameplay) {
    SceneObject& box = BoxOf(MakeHiddenPanel(canvas, "MissionFailedPanel", {620.0f, 480.0f}));
    UiKit::MakeText(box, "MissionFailedTitle", "LEVEL FAILED", Centre({0.0f, 190.0f}, {520.0f, 60.0f}), 44.0f);
    gameplay.MissionFailReasonText = &UiKit::MakeText(box, "MissionFailReasonText", "", Centre({0.0f, 110.0f}, {520.0f, 60.0f}), 36.0f);
    UiKit::MakeButton(box, "SkipLevelButton", "SKIP LEVEL", Centre({0.0f, 10.0f}, {320.0f, 70.0f}), "Gameplay.PlaySkipLevelAd");
    UiKit::MakeButton(box, "FailedRestartButton", "RESTART", Centre({0.0f, -80.0f}, {320.0f, 70.0f}), "Gameplay.Restart");
    UiKit::MakeButton(box, "FailedHomeButton", "MAIN MENU", Centre({0.0f, -170.0f}, {320.0f, 70.0f}), "Gameplay.MainMenu");
}

void BuildStarBursts(SceneObject& box, Gameplay& gameplay) {
    for (int i = 0; i < kStarBursts; ++i) {
        Image& star = UiKit::MakeImage(box, "StarParticle" + std::to_string(i + 1),
                                       Centre({(i - 1) * 110.0f, 200.0f + (i == 1 ? 20.0f : 0.0f)}, {90.0f, 90.0f}),
                                       "Star", kStarColor);
        auto& burst = star.Obj().AddComponent<ParticleSystem>();
        burst.loop = false;
        burst.duration = 1.0f;
        burst.emissionRate = 0.0f;
        burst.bursts = {{0.0f, 24}};
        burst.startLifetime = {0.4f, 0.8f};
        burst.startSpeed = {40.0f, 120.0f};
        burst.startSize = {6.0f, 12.0f};
        burst.startColor = kStarColor;
        burst.shape = EmitterShape::Sphere;
        burst.seed = static_cast<std::uint32_t>(i + 1);
        star.Obj().SetActive(false);
        gameplay.StarParticles.push_back(&star.Obj());
    }
}

void BuildTrippleReward(SceneObject& box, Gameplay& gameplay) {
    SceneObject& background = UiKit::MakePanel(box, "TrippleRewardBackground", Centre({0.0f, -40.0f}, {560.0f, 90.0f}),
                                               {0.2f, 0.25f, 0.35f, 1.0f});
    background.SetActive(false);
    gameplay.TrippleRewardBackground = &background;
    Button& button = UiKit::MakeButton(background, "TrippleRewardButton", "", Centre({0.0f, 0.0f}, {420.0f, 70.0f}),
                                       "Gameplay.PlayTrippleRewardAd");
    gameplay.TrippleRewardButton = &button.Obj();
    gameplay.TrippleRewardAdButtonText =
        &UiKit::MakeText(button.Obj(), "TrippleRewardAdButtonText", "", Place::Stretch(), 30.0f);
    Text& tripled = UiKit::MakeText(background, "TrippledRewardText", "", Centre({0.0f, 0.0f}, {420.0f, 70.0f}), 36.0f);
    tripled.color = kStarColor;
    tripled.Obj().SetActive(false);
    gameplay.TrippledRewardText = &tripled;
}

void BuildMissionCompletePanel(SceneObject& canvas, Gameplay& gameplay) {
    SceneObject& box = BoxOf(MakeHiddenPanel(canvas, "MissionCompletePanel", {680.0f, 560.0f}));
    BuildStarBursts(box, gameplay);
    UiKit::MakeText(box, "MissionCompleteTitle", "LEVEL COMPLETE", Centre({0.0f, 120.0f}, {560.0f, 60.0f}), 44.0f);
    UiKit::MakeText(box, "RewardLabel", "REWARD", Centre({-150.0f, 60.0f}, {220.0f, 40.0f}));
    gameplay.MissionRewardText = &UiKit::MakeText(box, "MissionRewardText", "", Centre({150.0f, 60.0f}, {260.0f, 40.0f}));
    UiKit::MakeText(box, "TimeLabel", "TIME", Centre({-150.0f, 20.0f}, {220.0f, 40.0f}));
    gameplay.MissionRewardTimeText = &UiKit::MakeText(box, "MissionRewardTimeText", "", Centre({150.0f, 20.0f}, {260.0f, 40.0f}));
    UiKit::MakeText(box, "TotalLabel", "TOTAL", Centre({-150.0f, -20.0f + 0.0f}, {220.0f, 40.0f}));
    gameplay.MissionRewardTotalReward = &UiKit::MakeText(box, "MissionRewardTotalReward", "", Centre({150.0f, -20.0f}, {260.0f, 40.0f}));
    BuildTrippleReward(box, gameplay);
    SceneObject& next = UiKit::MakeButton(box, "NextMissionButton", "NEXT", Centre({200.0f, -200.0f}, {180.0f, 70.0f}),
                                          "Gameplay.NextMission").Obj();
    gameplay.NextMissionButton = &next;
    UiKit::MakeButton(box, "CompleteRestartButton", "RESTART", Centre({0.0f, -200.0f}, {180.0f, 70.0f}), "Gameplay.Restart");
    UiKit::MakeButton(box, "CompleteHomeButton", "MENU", Centre({-200.0f, -200.0f}, {180.0f, 70.0f}), "Gameplay.MainMenu");
}

void BuildCheckMoreCarsPanel(SceneObject& canvas, Gameplay& gameplay) {
    SceneObject& panel = MakeHiddenPanel(canvas, "CheckMoreCarsPanels", {600.0f, 360.0f});
    SceneObject& box = BoxOf(panel);
    UiKit::MakeText(box, "CheckMoreCarsText", "NEW CARS ARE WAITING IN THE GARAGE", Centre({0.0f, 90.0f}, {560.0f, 80.0f}), 30.0f);
    UiKit::MakeButton(box, "CheckMoreCarsButton", "SEE CARS", Centre({0.0f, -20.0f}, {300.0f, 70.0f}), "Gameplay.CheckMoreCars");
    UiKit::MakeButton(box, "CloseCheckMoreCarsButton", "LATER", Centre({0.0f, -110.0f}, {220.0f, 60.0f}),
                      "Gameplay.CloseCheckMoreCarsPanel");
    gameplay.CheckMoreCarsPanels = &panel;
}

void BuildRewardsNotAvailablePanel(SceneObject& canvas, Gameplay& gameplay) {
    SceneObject& panel = MakeHiddenPanel(canvas, "RewardsNotAvailabalePanel", {560.0f, 260.0f});
    SceneObject& box = BoxOf(panel);
    UiKit::MakeText(box, "RewardsNotAvailableText", "NO VIDEO AVAILABLE RIGHT NOW", Centre({0.0f, 50.0f}, {520.0f, 80.0f}), 28.0f);
    Weak<SceneObject> self(&panel);
    UiKit::MakeButton(box, "CloseRewardsNotAvailableButton", "OK", Centre({0.0f, -60.0f}, {200.0f, 60.0f}), [self] {
        if (SceneObject* live = self.Get()) live->SetActive(false);
    });
    gameplay.RewardsNotAvailabalePanel = &panel;
}

// The corner with the store and more-games buttons: the more-games button comes with the
// pause, failure and completion panels (their animation events). The store opens from the
// menu; in a level its button stays hidden.
void BuildBottomLeftPanel(SceneObject& canvas) {
    SceneObject& corner = UiKit::MakeObject(canvas, "BottomLeftPanel", Place::Stretch());
    auto& panel = corner.AddComponent<BottomLeftPanel>();
    SceneObject& store = UiKit::MakeButton(corner, "StoreButton", "STORE", Corner({0.0f, 0.0f}, {90.0f, BottomLeftPanel::kLoweredY}, {150.0f, 70.0f}),
                                           "StorePanel.OpenPanel").Obj();
    SceneObject& more = UiKit::MakeButton(corner, "MoreGamesButton", "MORE GAMES", Corner({0.0f, 0.0f}, {260.0f, BottomLeftPanel::kLoweredY}, {170.0f, 70.0f}),
                                          "MoreGamesPanel.OpenPanel").Obj();
    SceneObject& attention = UiKit::MakeImage(corner, "AnimatedObject", Corner({0.0f, 0.0f}, {370.0f, 70.0f}, {40.0f, 40.0f}), "Finger").Obj();
    store.SetActive(false);
    more.SetActive(false);
    attention.SetActive(false);
    panel.StoreButton = &store;
    panel.MoreGamesButton = &more;
    panel.AnimatedObject = &attention;
}

void BuildMoreGamesPanel(SceneObject& canvas) {
    SceneObject& holder = UiKit::MakeObject(canvas, "MoreGamesPanel", Place::Stretch());
    auto& moreGames = holder.AddComponent<MoreGamesPanel>();
    SceneObject& panel = UiKit::MakePanel(holder, "Panel", Place::Stretch());
    panel.AddComponent<MoreGamesDetails>();
    SceneObject& box = UiKit::MakePanel(panel, "Box", Centre({0.0f, 0.0f}, {600.0f, 340.0f}), kPanelColor);
    UiKit::MakeText(box, "MoreGamesText", "MORE GAMES FROM US", Centre({0.0f, 90.0f}, {540.0f, 60.0f}), 36.0f);
    UiKit::MakeButton(box, "OpenLinkButton", "SHOW ME", Centre({0.0f, -10.0f}, {280.0f, 70.0f}), "MoreGamesPanel.OpenLink");
    UiKit::MakeButton(box, "CloseMoreGamesButton", "CLOSE", Centre({0.0f, -100.0f}, {220.0f, 60.0f}), "MoreGamesPanel.Close");
    panel.SetActive(false);
    moreGames.Panel = &panel;
}

void BuildFadePanel(SceneObject& canvas) {
    Image& fade = UiKit::MakeImage(canvas, "FadeEffectPanel", Place::Stretch(), "", {0.0f, 0.0f, 0.0f, 0.8f});
    fade.raycastTarget = false;
    fade.Obj().SetActive(false);
}

void BuildCanvas(Scene& scene, Gameplay& gameplay) {
    SceneObject& canvas = UiKit::MakeCanvas(scene, "GameplayCanvas");
    canvas.AddComponent<GameplayPanels>();
    auto& animator = canvas.AddComponent<Animator>();
    animator.unscaledTime = true;  // the pause panel opens and closes at time scale 0
    animator.SetController(PanelController());
    gameplay.animator = &animator;
    BuildHud(canvas, gameplay);
    BuildPausePanel(canvas);
    BuildOneMoreChancePanel(canvas);
    BuildRespawnOfferPanel(canvas, gameplay);
    BuildMissionFailedPanel(canvas, gameplay);
    BuildMissionCompletePanel(canvas, gameplay);
    BuildCheckMoreCarsPanel(canvas, gameplay);
    UiKit::MakeObject(canvas, "InGamePanels", Place::Stretch()).AddComponent<InGamePanels>();
    BuildRewardsNotAvailablePanel(canvas, gameplay);
    BuildBottomLeftPanel(canvas);
    BuildMoreGamesPanel(canvas);
    BuildSettingsPanel(canvas);
    BuildFadePanel(canvas);
}

// ---- cameras and effects -----------------------------------------------------------------

void BuildCameras(Scene& scene) {
    SceneObject& cameras = scene.CreateObject("Cameras");
    SceneObject& chase = cameras.CreateChild("MainCamera");
    chase.AddComponent<Camera>().depth = 0;
    chase.AddComponent<AudioListener>();
    auto& chaseCamera = chase.AddComponent<StuntCamera>();
    StuntCinematicCamera& cinematic = StuntCinematicCamera::AddTo(cameras);
    chaseCamera.SetCinematicCamera(&cinematic);
}

void BuildEffects(Scene& scene) {
    SceneObject& effects = scene.CreateObject("GameplayEffects");
    GameplayParticleSystems::AddTo(effects);
    GlobalVolumeManager::AddTo(effects);
    FireworksScript::AddTo(effects);
    effects.CreateChild("GameplayAnimationEvents").AddComponent<GameplayAnimationEvents>();
}

}  // namespace

void GameplayScene::Build(Scene& scene) {
    RegisterTemplates();
    // The run controller comes first, so that it has accepted the level before the starter
    // looks at it.
    auto& gameplay = scene.CreateObject("Gameplay").AddComponent<Gameplay>();
    scene.CreateObject("LevelRunStarter").AddComponent<LevelRunStarter>();
    BuildCameras(scene);
    BuildEffects(scene);
    BuildCanvas(scene, gameplay);
}

void GameplayScene::RegisterTemplates() {
    TemplateLibrary::Register("TryNewCarPanel", TryNewCarPanelTemplate());
    TemplateLibrary::Register("RateUsPanel", RateUsPanelTemplate());
}

Template GameplayScene::TryNewCarPanelTemplate() {
    return {"TryNewCarPanel", [](SceneObject& root) {
                MakeTemplateRoot(root);
                SceneObject& box = UiKit::MakePanel(root, "Box", Centre({0.0f, 0.0f}, {620.0f, 400.0f}), kPanelColor);
                UiKit::MakeText(box, "TryNewCarTitle", "A NEW CAR FOR YOU!", Centre({0.0f, 130.0f}, {560.0f, 60.0f}), 40.0f);
                UiKit::MakeText(box, "TryNewCarText", "IT IS WAITING IN YOUR GARAGE", Centre({0.0f, 60.0f}, {560.0f, 50.0f}), 26.0f);
                UiKit::MakeButton(box, "TryCarButton", "TRY IT", Centre({0.0f, -40.0f}, {300.0f, 70.0f}), "TryNewCarPanel.TryCar");
                UiKit::MakeButton(box, "CloseTryNewCarButton", "LATER", Centre({0.0f, -130.0f}, {220.0f, 60.0f}),
                                  "TryNewCarPanel.Close");
                root.AddComponent<TryNewCarPanel>();
            }};
}

Template GameplayScene::RateUsPanelTemplate() {
    return {"RateUsPanel", [](SceneObject& root) {
                MakeTemplateRoot(root);
                SceneObject& box = UiKit::MakePanel(root, "Box", Centre({0.0f, 0.0f}, {680.0f, 420.0f}), kPanelColor);
                UiKit::MakeText(box, "RateUsTitle", "ENJOYING RAMP RUSH?", Centre({0.0f, 150.0f}, {600.0f, 60.0f}), 40.0f);
                auto& rateUs = root.AddComponent<RateUsPanel>();
                for (int i = 0; i < RateUsPanel::kStarCount; ++i) {
                    const std::string number = std::to_string(i + 1);
                    SceneObject& star = UiKit::MakeButton(box, "Star" + number, "", Centre({(i - 2) * 110.0f, 50.0f}, {90.0f, 90.0f}),
                                                          "RateUsPanel.FillStars", {i + 1})
                                            .Obj();
                    rateUs.filledStars.push_back(&UiKit::MakeImage(star, "filledStar" + number, Place::Stretch(), "Star", kStarColor).Obj());
                    rateUs.unfilledStars.push_back(
                        &UiKit::MakeImage(star, "unfilledStar" + number, Place::Stretch(), "Star", kDarkStarColor).Obj());
                }
                rateUs.fingerAnimation = &UiKit::MakeImage(box, "fingerAnimation", Centre({120.0f, -10.0f}, {60.0f, 60.0f}), "Finger").Obj();
                rateUs.rateUsButton = &UiKit::MakeButton(box, "rateUsButton", "RATE", Centre({0.0f, -80.0f}, {260.0f, 70.0f}),
                                                         "RateUsPanel.Rate").Obj();
                UiKit::MakeButton(box, "RateUsCancelButton", "NOT NOW", Centre({0.0f, -165.0f}, {220.0f, 60.0f}),
                                  "RateUsPanel.Cancel");
            }};
}

}  // namespace rr
