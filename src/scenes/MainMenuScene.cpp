/*
 * Puts the main menu together in code: a canvas with its panels, and a separate object for the
 * components that drive the menu panels. Build registers the level button templates, creates both
 * objects and then runs one helper after another; the helpers lay out elements through UiKit and
 * store pointers to them in the components' fields. Buttons reach their behaviour through
 * operation names such as MainMenu.PlayLevel, so these strings have to match the names the
 * operations are known by. The order of the helpers matters, because what is built later covers
 * what was built earlier.
 */
#include "scenes/MainMenuScene.hpp"

#include <cmath>
#include <string>

#include "ads/HouseAdSettings.hpp"
#include "ads/InGameAd.hpp"
#include "menus/AnimatedObject.hpp"
#include "menus/BackStack.hpp"
#include "menus/BottomLeftPanel.hpp"
#include "menus/LevelButton.hpp"
#include "menus/LevelsPanel.hpp"
#include "menus/MainMenu.hpp"
#include "menus/MoreGamesDetails.hpp"
#include "menus/MoreGamesPanel.hpp"
#include "menus/PrivacyPolicy.hpp"
#include "menus/SettingsPanel.hpp"
#include "platform/animation/Animator.hpp"
#include "platform/assets/AssetError.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Operations.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/core/TemplateLibrary.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/ScrollRect.hpp"
#include "profile/S_AllLevels.hpp"
#include "profile/TopBarLink.hpp"
#include "scenes/GarageSceneContent.hpp"
#include "scenes/MenuLook.hpp"
#include "scenes/MenuSceneStart.hpp"
#include "scenes/SettingsPanelContent.hpp"
#include "scenes/UiKit.hpp"

namespace rr {
namespace {

using Place = UiKit::Place;

// The constants taken from MenuLook follow its palette, so a change there recolours this menu too;
// kTopBarColor and kSlotColor are set here alone.
constexpr glm::vec4 kMenuBackground = MenuLook::kBackground;
constexpr glm::vec4 kBoxColor = MenuLook::kBoxColor;
constexpr glm::vec4 kTopBarColor{0.03f, 0.04f, 0.08f, 0.85f};
constexpr glm::vec4 kSecondaryButton = MenuLook::kSecondaryButton;
constexpr glm::vec4 kGold = MenuLook::kGold;
constexpr glm::vec4 kSubtle = MenuLook::kSubtle;
constexpr glm::vec4 kSlotColor{0.18f, 0.22f, 0.32f, 1.0f};
constexpr float kTopBarHeight = 90.0f;
// The level list's rows: each column is one LevelsPanel::kColumnWidth wide, the button
// inside it a little narrower so the columns stand apart.
constexpr float kLevelButtonWidth = 183.0f;
constexpr float kLevelListHeight = 440.0f;
constexpr float kLevelListWidth = 1110.0f;
// The star offsets in LevelButtonTemplate are centred on the second star, so another count needs
// new offsets there.
constexpr int kStarCount = 3;

// Positions count from the parent's middle, x to the right and y upwards.
Place Centre(glm::vec2 position, glm::vec2 size) { return Place::At({0.5f, 0.5f}, position, size); }

Button& SecondaryButton(SceneObject& parent, const std::string& name, const std::string& label, const Place& place,
                        const std::string& operation) {
    return MenuLook::SecondaryButton(parent, name, label, place, operation);
}

// A full-screen menu panel, hidden until the history opens it, with its heading.
SceneObject& MakeMenuPanel(SceneObject& canvas, const std::string& name, const std::string& heading) {
    return MenuLook::MakePanel(canvas, name, heading);
}

// An entrance animation: the element's animator gets "PlayAnimation" once the loading
// screen has gone, and again whenever it is shown later.
void AddEntrance(SceneObject& object) {
    auto& animator = object.AddComponent<Animator>();
    auto& entrance = object.AddComponent<AnimatedObject>();
    entrance.animator = &animator;
    entrance.playOnEnable = true;
}

// ---- the main menu panel -------------------------------------------------------------------

SceneObject& BuildHouseAd(SceneObject& parent) {
    // Anchored to the right edge, so its distance from there holds at any screen width: 220 wide
    // and centred 150 in, it leaves 40 units free.
    Button& button = UiKit::MakeButton(parent, "HouseAdButton", "", Place::At({1.0f, 0.5f}, {-150.0f, -40.0f}, {220.0f, 220.0f}),
                                       "InGameAd.openInHouseAd");
    button.GetComponent<Image>()->color = UiKit::kWhite;
    UiKit::MakeText(button.Obj(), "HouseAdLabel", "NEW GAME!", Place::At({0.5f, 0.0f}, {0.0f, 20.0f}, {200.0f, 36.0f}), 22.0f);
    auto& ad = button.Obj().AddComponent<InGameAd>();
    // Settings that fail to load cost the menu only this button: the error is logged, the button
    // is hidden and the rest is still built. Only AssetError is caught; another exception would
    // end the building of the scene.
    try {
        ad.UseSettings(HouseAdSettings::Load());
    } catch (const AssetError& e) {
        Log::Error(std::string(e.what()) + "; the menu shows no house ad");
        button.Obj().SetActive(false);
    }
    return button.Obj();
}

// Unlike the panels from MakeMenuPanel, this one is not switched off after it is made, so it is
// the screen the menu starts on.
SceneObject& BuildMainPanel(SceneObject& canvas) {
    SceneObject& panel = UiKit::MakePanel(canvas, "MainMenuPanel", Place::Stretch(), kMenuBackground);
    Text& title = UiKit::MakeText(panel, "Title", "RAMP RUSH", Place::At({0.5f, 1.0f}, {0.0f, -130.0f}, {800.0f, 110.0f}), 80.0f);
    AddEntrance(title.Obj());
    UiKit::MakeText(panel, "Subtitle", "STUNT CAR DRIVING", Place::At({0.5f, 1.0f}, {0.0f, -200.0f}, {600.0f, 40.0f}), 28.0f)
        .color = kGold;
    Button& play = UiKit::MakeButton(panel, "Play", "PLAY", Centre({0.0f, 10.0f}, {380.0f, 110.0f}), "MainMenu.PlayLevel");
    // Relies on MakeButton naming the label's child "Text"; the result is used at once, so
    // renaming that child in UiKit means changing this line too.
    play.Obj().Find("Text")->GetComponent<Text>()->fontSize = 48.0f;
    AddEntrance(play.Obj());
    UiKit::MakeButton(panel, "TryNewCarButton", "TRY NEW CAR", Centre({0.0f, -100.0f}, {380.0f, 70.0f}), "MainMenu.TryNewCar");
    // Three buttons 180 wide and 200 apart leave 20 units between neighbours, and the row runs
    // from -290 to 290.
    SecondaryButton(panel, "LevelsButton", "LEVELS", Centre({-200.0f, -190.0f}, {180.0f, 70.0f}), "LevelsPanel.OpenPanel");
    SecondaryButton(panel, "GarageButton", "GARAGE", Centre({0.0f, -190.0f}, {180.0f, 70.0f}), "GaragePanel.OpenPanel");
    SecondaryButton(panel, "SettingsButton", "SETTINGS", Centre({200.0f, -190.0f}, {180.0f, 70.0f}), "SettingsPanel.OpenPanel");
    BuildHouseAd(panel);
    return panel;
}

// ---- the top bar, the back button and the quit panel ---------------------------------------

void BuildTopBar(SceneObject& canvas, MainMenu& menu, MenuSceneStart& start) {
    // The anchors stretch the bar across the full width. The offset of half its height, -45 for a
    // height of 90, keeps the whole bar below the screen's top edge.
    SceneObject& bar = UiKit::MakePanel(canvas, "TopBarPanel", {{0.0f, 1.0f}, {1.0f, 1.0f}, {0.0f, -kTopBarHeight / 2}, {0.0f, kTopBarHeight}},
                                        kTopBarColor);
    // The label stays empty because two glyphs, stretched over the same area, take its place; only
    // one of them may be active at a time or they overlap.
    Button& back = UiKit::MakeButton(bar, "BackButton", "", Place::At({0.0f, 0.5f}, {70.0f, 0.0f}, {90.0f, 70.0f}), "MainMenu.GoBack");
    SceneObject& backImage = UiKit::MakeText(back.Obj(), "BackImage", "<", Place::Stretch(), 44.0f).Obj();
    SceneObject& quitImage = UiKit::MakeText(back.Obj(), "QuitImage", "X", Place::Stretch(), 40.0f).Obj();
    // The scene starts with the X showing. MainMenu receives both images below, so it can swap
    // them.
    backImage.SetActive(false);
    SceneObject& cash = UiKit::MakePanel(bar, "CashPanel", Place::At({1.0f, 0.5f}, {-170.0f, 0.0f}, {280.0f, 62.0f}),
                                         {0.0f, 0.0f, 0.0f, 0.5f});
    UiKit::MakeImage(cash, "CashIcon", Place::At({0.0f, 0.5f}, {34.0f, 0.0f}, {40.0f, 40.0f}), "Ring", kGold);
    Text& cashText = UiKit::MakeText(cash, "cashButtonText", "", Place::At({0.0f, 0.5f}, {160.0f, 0.0f}, {200.0f, 56.0f}), 34.0f);
    cashText.color = kGold;
    bar.AddComponent<TopBarLink>().cashButtonText = &cashText;
    // The button is handed out separately from the bar because MenuSceneStart hides and restores
    // the two one by one around the privacy notice.
    menu.BackButton = &back.Obj();
    menu.BackImage = &backImage;
    menu.QuitImage = &quitImage;
    start.TopBarPanel = &bar;
}

void BuildQuitPanel(SceneObject& canvas, MainMenu& menu) {
    SceneObject& panel = UiKit::MakePanel(canvas, "QuitPanel", Place::Stretch());
    SceneObject& box = UiKit::MakePanel(panel, "QuitBox", Centre({0.0f, 0.0f}, {600.0f, 320.0f}), kBoxColor);
    UiKit::MakeText(box, "QuitText", "LEAVE RAMP RUSH?", Centre({0.0f, 70.0f}, {540.0f, 70.0f}), 40.0f);
    UiKit::MakeButton(box, "QuitYesButton", "YES", Centre({-130.0f, -70.0f}, {200.0f, 70.0f}), "MainMenu.QuitTheGame");
    // The handler outlives this call, so it captures a Weak handle by value and not the local
    // reference. NO needs no MainMenu operation, since hiding the panel is all it does.
    Weak<SceneObject> self(&panel);
    Button& no = UiKit::MakeButton(box, "QuitNoButton", "NO", Centre({130.0f, -70.0f}, {200.0f, 70.0f}), [self] { Show(self, false); });
    no.GetComponent<Image>()->color = kSecondaryButton;
    panel.SetActive(false);
    menu.QuitPanel = &panel;
}

// Both buttons start at BottomLeftPanel::kLoweredY, so the layout and the component agree on the
// lowered position from the start. Here the component sits on the corner object itself, next to
// the animator it is given, and not on the menus object.
void BuildCorner(SceneObject& canvas) {
    SceneObject& corner = UiKit::MakeObject(canvas, "BottomLeftPanel", Place::Stretch());
    auto& panel = corner.AddComponent<BottomLeftPanel>();
    SceneObject& store = UiKit::MakeButton(corner, "StoreButton", "STORE",
                                           Place::At({0.0f, 0.0f}, {100.0f, BottomLeftPanel::kLoweredY}, {170.0f, 70.0f}),
                                           "StorePanel.OpenPanel").Obj();
    SceneObject& more = SecondaryButton(corner, "MoreGamesButton", "MORE GAMES",
                                        Place::At({0.0f, 0.0f}, {290.0f, BottomLeftPanel::kLoweredY}, {190.0f, 70.0f}),
                                        "MoreGamesPanel.OpenPanel").Obj();
    // The name AnimatedObject, for this child and for the panel's field, means the finger picture
    // here and not the AnimatedObject component that AddEntrance attaches.
    Image& finger = UiKit::MakeImage(corner, "AnimatedObject", Place::At({0.0f, 0.0f}, {410.0f, 75.0f}, {44.0f, 44.0f}), "Finger");
    // Keeps the picture from catching clicks meant for what lies under it.
    finger.raycastTarget = false;
    auto& animator = corner.AddComponent<Animator>();
    panel.StoreButton = &store;
    panel.MoreGamesButton = &more;
    panel.AnimatedObject = &finger.Obj();
    panel.animator = &animator;
}

// ---- the level list ------------------------------------------------------------------------

void BuildLevelsPanel(SceneObject& canvas, SceneObject& menus) {
    // Only the empty scrolling strip is made here. LevelsPanel gets it as its content, and the
    // level buttons themselves come from the templates that RegisterTemplates sets up.
    SceneObject& panel = MakeMenuPanel(canvas, "LevelsPanel", "SELECT LEVEL");
    SceneObject& view = UiKit::MakePanel(panel, "LevelScrollView", Centre({0.0f, -30.0f}, {kLevelListWidth, kLevelListHeight}),
                                         {0.0f, 0.0f, 0.0f, 0.25f});
    auto& scroll = view.AddComponent<ScrollRect>();
    // There are always two rows, which fit the view's height, so the list moves sideways only.
    scroll.vertical = false;
    // A negative total counts as no levels and gives a strip of zero width.
    const int levels = std::max(0, S_AllLevels::Instance()->TotalLevels());
    // Two levels share a column and an odd last one still needs its own: 7 levels give 3.5,
    // rounded up to 4 columns. The division has to be by 2.0f, because a whole-number division
    // would drop the half before ceil sees it.
    const float columns = std::ceil(levels / 2.0f);
    SceneObject& content = UiKit::MakeObject(view, "content", {{0.0f, 0.0f}, {0.0f, 1.0f}, {0.0f, 0.0f}, {columns * LevelsPanel::kColumnWidth, 0.0f}});
    // With the pivot on its left side the strip begins at the view's left edge and grows to the
    // right; a centred pivot would push half of it out on the left.
    content.GetComponent<RectTransform>()->pivot = {0.0f, 0.5f};
    scroll.content = &content;
    auto& list = menus.AddComponent<LevelsPanel>();
    list.Panel = &panel;
    list.content = &content;
}

// ---- settings, privacy policy, more games --------------------------------------------------

// The settings panel as a level shows it too; in the menu it also leads to the privacy policy.
void BuildSettingsPanel(SceneObject& canvas, SceneObject& menus) {
    // The extra button goes into the box of the finished shared panel, so SettingsPanelContent
    // needs no special case for the menu.
    SettingsPanel& settings = SettingsPanelContent::Build(canvas, menus);
    SecondaryButton(SettingsPanelContent::Box(settings), "PrivacyButton", "PRIVACY POLICY", Centre({0.0f, -195.0f}, {300.0f, 56.0f}),
                    "PrivacyPolicy.OpenPanel");
}

// The panel has two users: PrivacyPolicy opens it from the settings, and MenuSceneStart shows it
// on a first start, which is why it is returned as well as stored.
SceneObject& BuildPrivacyPanel(SceneObject& canvas, SceneObject& menus) {
    SceneObject& panel = MakeMenuPanel(canvas, "PrivacyPolicyPanel", "PRIVACY POLICY");
    // Replaces the usual background, whose alpha is 0.94, with an opaque one, so nothing of the
    // menu shines through the notice.
    panel.GetComponent<Image>()->color = {0.04f, 0.05f, 0.1f, 1.0f};
    SceneObject& box = UiKit::MakePanel(panel, "PrivacyBox", Centre({0.0f, -40.0f}, {820.0f, 420.0f}), kBoxColor);
    UiKit::MakeText(box, "PrivacyText",
                    "We keep your progress on this device. Ads shown in the game may use data about your device; "
                    "read the full policy to see what and why.",
                    Centre({0.0f, 80.0f}, {740.0f, 180.0f}), 26.0f);
    SecondaryButton(box, "ReadMoreButton", "READ MORE", Centre({-160.0f, -130.0f}, {260.0f, 70.0f}), "PrivacyPolicy.ReadMore");
    // MenuSceneStart does not watch this button; it waits until PrivacyPolicy::PrivacyAccepted
    // returns true and then brings back the top bar.
    UiKit::MakeButton(box, "AcceptButton", "ACCEPT", Centre({160.0f, -130.0f}, {260.0f, 70.0f}), "PrivacyPolicy.Accept");
    menus.AddComponent<PrivacyPolicy>().Panel = &panel;
    return panel;
}

void BuildMoreGamesPanel(SceneObject& canvas, SceneObject& menus) {
    SceneObject& panel = MakeMenuPanel(canvas, "MoreGamesPanel", "MORE GAMES");
    // MoreGamesDetails sits on the panel and is active only while the panel is, whereas
    // MoreGamesPanel sits on the menus object and can act while the panel is hidden.
    panel.AddComponent<MoreGamesDetails>();
    SceneObject& box = UiKit::MakePanel(panel, "MoreGamesBox", Centre({0.0f, -40.0f}, {700.0f, 340.0f}), kBoxColor);
    UiKit::MakeText(box, "MoreGamesText", "MORE STUNTS FROM OUR STUDIO", Centre({0.0f, 80.0f}, {640.0f, 60.0f}), 32.0f);
    UiKit::MakeButton(box, "OpenLinkButton", "SHOW ME", Centre({0.0f, -20.0f}, {280.0f, 70.0f}), "MoreGamesPanel.OpenLink");
    SecondaryButton(box, "CloseMoreGamesButton", "CLOSE", Centre({0.0f, -110.0f}, {220.0f, 60.0f}), "MoreGamesPanel.Close");
    menus.AddComponent<MoreGamesPanel>().Panel = &panel;
}

}  // namespace

// The level catalog has to be ready before this runs, because RegisterTemplates and
// BuildLevelsPanel both use its instance directly.
void MainMenuScene::Build(Scene& scene) {
    // Comes first so that the templates exist before anything asks for a level button by name.
    RegisterTemplates();
    SceneObject& canvas = UiKit::MakeCanvas(scene, "MenuCanvas");
    // The menu's components sit on an object that stays active, so a panel going out of view
    // never disables the component that drives it.
    SceneObject& menus = scene.CreateObject("Menus");
    auto& menu = menus.AddComponent<MainMenu>();
    menus.AddComponent<BackStack>();
    auto& start = menus.AddComponent<MenuSceneStart>();
    menu.canvas = &canvas;

    SceneObject& mainPanel = BuildMainPanel(canvas);
    // Both fields start out with the same object. MenuSceneStart hides the main menu through
    // Panel, so that field must be set before the scene starts.
    menu.Panel = &mainPanel;
    menu.MainMenuPanel = &mainPanel;
    GarageSceneContent::Build(scene, canvas);
    BuildLevelsPanel(canvas, menus);
    BuildSettingsPanel(canvas, menus);
    BuildMoreGamesPanel(canvas, menus);
    // The top bar, the corner and the quit panel follow the full-screen panels, so they lie over
    // whichever of those is open and stay within reach.
    BuildTopBar(canvas, menu, start);
    BuildCorner(canvas);
    BuildQuitPanel(canvas, menu);
    // Last, so that on a first start it covers everything else.
    start.PrivacyPanel = &BuildPrivacyPanel(canvas, menus);
}

// One builder serves both templates, which differ only in their row: levelButtonPrefab takes the
// upper half and levelButtonPrefab2 the lower. The names come from the catalog, so a level button
// has to be requested by these same fields.
void MainMenuScene::RegisterTemplates() {
    const S_AllLevels& levels = *S_AllLevels::Instance();
    TemplateLibrary::Register(levels.levelButtonPrefab, LevelButtonTemplate(levels.levelButtonPrefab, true));
    TemplateLibrary::Register(levels.levelButtonPrefab2, LevelButtonTemplate(levels.levelButtonPrefab2, false));
}

// A column slot at the content's left edge, and in it the level's button over the upper or
// the lower half. The list shifts the button, not the slot, one column per two levels. The
// button starts locked: no action, the locked look, no stars.
Template MainMenuScene::LevelButtonTemplate(const std::string& name, bool upperRow) {
    // The function runs later, when a button is created from the template, so it takes upperRow by
    // value.
    return {name, [upperRow](SceneObject& slot) {
                // The slot arrives as a bare object and not from UiKit, so its layer and
                // RectTransform are set up by hand.
                slot.SetLayer(kUiLayer);
                auto& slotRect = slot.AddComponent<RectTransform>();
                slotRect.anchorMin = {0.0f, 0.0f};
                slotRect.anchorMax = {0.0f, 1.0f};
                slotRect.pivot = {0.0f, 0.5f};
                // Half of the column's spare width goes on each side, which centres the button; a
                // column of 203, for example, would leave 10 units left and right.
                slotRect.anchoredPosition = {(LevelsPanel::kColumnWidth - kLevelButtonWidth) / 2, 0.0f};
                slotRect.sizeDelta = {kLevelButtonWidth, 0.0f};
                // The anchors split the slot's height: the upper row spans 0.5 to 1, the lower one
                // 0 to 0.5.
                const float bottom = upperRow ? 0.5f : 0.0f;
                SceneObject& face = UiKit::MakePanel(slot, "button", {{0.0f, bottom}, {1.0f, bottom + 0.5f}, {0.0f, 0.0f}, {0.0f, 0.0f}},
                                                     kSlotColor);
                auto& faceRect = *face.GetComponent<RectTransform>();
                // Both rows are inset by 12 at the bottom and the top. In a list 440 high each
                // half has 220, so a button is 196 tall and the rows stand 24 apart.
                faceRect.SetOffsetMin({0.0f, 12.0f});
                faceRect.SetOffsetMax({0.0f, -12.0f});
                face.GetComponent<Image>()->sprite = "LevelLocked";
                auto& button = face.AddComponent<Button>();
                button.interactable = false;
                auto& level = face.AddComponent<LevelButton>();
                level.button = &button;
                Text& number = UiKit::MakeText(face, "levelNumberText", "", Place::At({0.5f, 0.5f}, {0.0f, 18.0f}, {160.0f, 90.0f}), 64.0f);
                number.color = kSubtle;
                level.levelNumberText = &number;
                for (int i = 0; i < kStarCount; ++i) {
                    // The offsets centre the row and lift its middle star: i = 0, 1, 2 gives x =
                    // -46, 0, 46 and y = 34, 40, 34.
                    Image& star = UiKit::MakeImage(face, "Star" + std::to_string(i + 1),
                                                   Place::At({0.5f, 0.0f}, {(i - 1) * 46.0f, 34.0f + (i == 1 ? 6.0f : 0.0f)}, {40.0f, 40.0f}),
                                                   "Star", kGold);
                    // The stars lie on the button and must not take its clicks.
                    star.raycastTarget = false;
                    star.Obj().SetActive(false);
                    // Stars keeps the order from left to right, so its first entry is Star1.
                    level.Stars.push_back(&star.Obj());
                }
            }};
}

}  // namespace rr
