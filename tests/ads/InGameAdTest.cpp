/*
 * Checks the house ad that turns through a list of pictures and opens the link of the one on show.
 * Make builds the object with its image, button and ad, and hands over the list before the first
 * tick, when the ad starts. The tests then move the world on by frames, read the sprite and click
 * the button.
 */
#include "ads/InGameAd.hpp"

#include "AdsTestSupport.hpp"
#include "platform/core/Application.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Image.hpp"

#include <gtest/gtest.h>

namespace rr {
namespace {

using test::Logged;

class InGameAdTest : public test::AdsFixture {
protected:
    InGameAd& Make(std::vector<InGameAd::Ad> ads) {
        SceneObject& object = scene->CreateObject("InGameAd");
        image = &object.AddComponent<Image>();
        button = &object.AddComponent<Button>();
        auto& house = object.AddComponent<InGameAd>();
        house.ads = std::move(ads);
        // The click reaches the ad through an operation looked up by name, so this string must
        // match the registered one.
        button->AddListener(Operations::Binding("InGameAd.openInHouseAd"));
        return house;
    }
    Image* image = nullptr;
    Button* button = nullptr;
};

TEST_F(InGameAdTest, ThePicturesRotateFromTheLastInRealTimeWhilePaused) {
    InGameAd& house = Make({{"One", "market://details?id=example.one"},
                            {"Two", "market://details?id=example.two"},
                            {"Three", "market://details?id=example.three"}});
    Time::SetTimeScale(0.0f);
    world.Tick(test::kFrame);
    // Make never sets adBtn, so the ad has to find the button on its own object.
    EXPECT_EQ(house.adBtn, button);
    // At start, then just after 3, 6, 9 and 12 seconds.
    const char* expected[] = {"Three", "One", "Two", "Three", "One"};
    EXPECT_EQ(image->sprite, expected[0]);
    for (int step = 1; step < 5; ++step) {
        // Samples on both sides of a change: the first pair falls 2.85 s and 3.05 s after the
        // first tick.
        Run(2.85);
        EXPECT_EQ(image->sprite, expected[step - 1]) << "before step " << step;
        Run(0.2);
        EXPECT_EQ(image->sprite, expected[step]) << "at step " << step;
    }
    Application::ClearOpenedUrls();
    button->Click();
    ASSERT_EQ(Application::OpenedUrls().size(), 1u);
    EXPECT_EQ(Application::OpenedUrls()[0], "market://details?id=example.one");
}

TEST_F(InGameAdTest, WithoutHouseAdsItSaysSoAndShowsNothing) {
    Make({});
    Run(10.0);
    EXPECT_EQ(Logged("InGameAd on InGameAd has no house ads to show", LogLevel::Error), 1);
    Application::ClearOpenedUrls();
    button->Click();
    EXPECT_TRUE(Application::OpenedUrls().empty());
    EXPECT_EQ(image->sprite, "");
}

}  // namespace
}  // namespace rr
