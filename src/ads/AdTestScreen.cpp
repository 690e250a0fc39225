#include "ads/AdTestScreen.hpp"

#include <string>

#include "ads/AdMediationTestDemo.hpp"
#include "ads/AdSettings.hpp"
#include "ads/AppPlatformInit.hpp"
#include "ads/GDPRScript.hpp"
#include "ads/InitializeAdsManager.hpp"
#include "platform/assets/AssetError.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Operations.hpp"
#include "platform/core/Scene.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/EventSystem.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Text.hpp"

namespace rr {
namespace {

constexpr float kButtonWidth = 360.0f;
constexpr float kButtonHeight = 64.0f;
constexpr float kButtonGap = 16.0f;

struct TestButton {
    const char* name;
    const char* label;
    const char* operation;
};

// Top to bottom, as the screen shows them.
constexpr TestButton kButtons[] = {
    {"testSuiteBtn", "Ad Inspector", "AdMediationTestDemo.showAdInspector"},
    {"bannerBtn", "Banner", "AdMediationTestDemo.showBannerAd"},
    {"rectBtn", "Rectangle Banner", "AdMediationTestDemo.showRectAd"},
    {"intersBtn", "Interstitial", "AdMediationTestDemo.showInters"},
    {"rewardedBtn", "Rewarded", "AdMediationTestDemo.showRewarded"},
    {"resetGDPRBtn", "Reset Consent", "GDPRScript.resetGDPRConsentMessage"},
    {"appOpenAdBtn", "App Open", "AdMediationTestDemo.showOpenAppAd"},
};

Button& MakeButton(SceneObject& canvas, const TestButton& entry, int row) {
    SceneObject& object = canvas.CreateChild(entry.name);
    auto& rect = object.AddComponent<RectTransform>();
    rect.anchorMin = rect.anchorMax = {0.5f, 1.0f};
    rect.pivot = {0.5f, 1.0f};
    rect.sizeDelta = {kButtonWidth, kButtonHeight};
    rect.anchoredPosition = {0.0f, -(kButtonGap + row * (kButtonHeight + kButtonGap))};
    object.AddComponent<Image>().color = {0.18f, 0.36f, 0.72f, 1.0f};
    auto& button = object.AddComponent<Button>();
    button.AddListener(Operations::Binding(entry.operation));

    SceneObject& labelObject = object.CreateChild("Text");
    labelObject.AddComponent<RectTransform>().StretchToParent();
    labelObject.AddComponent<Text>().text = entry.label;
    return button;
}

}  // namespace

void AdTestScreen::Build(Scene& scene) {
    AdSettings settings;
    std::string deviceId;
    try {
        settings = AdSettings::Load();
        deviceId = settings.consentTestDeviceId;
    } catch (const AssetError& e) {
        Log::Error(e.what());
    }

    scene.CreateObject("EventSystem").AddComponent<EventSystem>();
    scene.CreateObject("InitializeAdsManager").AddComponent<InitializeAdsManager>().UseSettings(settings);
    scene.CreateObject("GDPRScript").AddComponent<GDPRScript>().testDeviceHashedId = deviceId;
    scene.CreateObject("AppPlatformInit").AddComponent<AppPlatformInit>();

    SceneObject& canvas = scene.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    canvas.AddComponent<RectTransform>().StretchToParent();
    Button* buttons[std::size(kButtons)];
    for (size_t i = 0; i < std::size(kButtons); ++i) buttons[i] = &MakeButton(canvas, kButtons[i], static_cast<int>(i));

    auto& demo = scene.CreateObject("AdMediationTestDemo").AddComponent<AdMediationTestDemo>();
    demo.testSuiteBtn = buttons[0];
    demo.bannerBtn = buttons[1];
    demo.rectBtn = buttons[2];
    demo.intersBtn = buttons[3];
    demo.rewardedBtn = buttons[4];
    demo.resetGDPRBtn = buttons[5];
    demo.appOpenAdBtn = buttons[6];
}

}  // namespace rr
