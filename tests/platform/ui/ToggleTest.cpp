/*
 * Checks that toggles in a group keep at most one on, who is told of a change, and when a click is
 * refused. The fixture puts three toggles into one group and lets their listeners write to a
 * shared list. A test brings the group to a starting state, clears the list if that setup wrote to
 * it, acts through a click or a setter, and then compares the states with the list.
 */
#include "platform/ui/Toggle.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/ToggleGroup.hpp"
#include "UiFixture.hpp"

namespace rr {
namespace {

// Three camera modes, one group; every change is recorded as "Name:on" / "Name:off".
class ToggleTest : public test::UiTest {
protected:
    // The body runs once the members below are built, so the group, the toggles and the list all
    // exist before a listener can fire.
    ToggleTest() {
        for (Toggle* t : {&chase, &hood, &orbit}) {
            t->SetGroup(&group);
            const std::string name = t->Obj().Name();
            // The name is captured by value because the local string dies with its loop pass,
            // while the listener stays with the toggle.
            t->AddListener([this, name](bool on) { changes.push_back(name + (on ? ":on" : ":off")); });
        }
    }

    std::vector<bool> States() const { return {chase.IsOn(), hood.IsOn(), orbit.IsOn()}; }

    ToggleGroup& group = canvasObject.AddComponent<ToggleGroup>();
    Toggle& chase = Widget<Toggle>(canvasObject, "Chase", {0, 0, 50, 50});
    Toggle& hood = Widget<Toggle>(canvasObject, "Hood", {60, 0, 50, 50});
    Toggle& orbit = Widget<Toggle>(canvasObject, "Orbit", {120, 0, 50, 50});
    std::vector<std::string> changes;
};

TEST_F(ToggleTest, TurningOneOnTurnsTheOthersOffAndTellsThem) {
    chase.SetIsOn(true);
    changes.clear();
    EXPECT_TRUE(hood.Click());
    EXPECT_EQ(States(), (std::vector<bool>{false, true, false}));
    // The order counts: the toggle that loses reports off before the clicked one reports on.
    EXPECT_EQ(changes, (std::vector<std::string>{"Chase:off", "Hood:on"}));
    EXPECT_EQ(group.ActiveToggles(), std::vector<Toggle*>{&hood});
}

struct SwitchOffCase {
    bool allowSwitchOff;
    bool staysOn;
};

class ToggleSwitchOff : public ToggleTest, public ::testing::WithParamInterface<SwitchOffCase> {};

TEST_P(ToggleSwitchOff, ClickingTheToggleThatIsOn) {
    group.allowSwitchOff = GetParam().allowSwitchOff;
    hood.SetIsOn(true);
    changes.clear();
    // True says the press was taken, not that the state changed: with switching off forbidden the
    // toggle stays on and the click still returns true.
    EXPECT_TRUE(hood.Click());
    EXPECT_EQ(hood.IsOn(), GetParam().staysOn);
    EXPECT_EQ(group.AnyTogglesOn(), GetParam().staysOn);
    EXPECT_EQ(changes,
              GetParam().staysOn ? std::vector<std::string>{} : std::vector<std::string>{"Hood:off"});
    // In the second row the toggle is already off, so it is the first row that puts the rule to
    // the test here.
    hood.SetIsOn(false);  // a script obeys the same rule
    EXPECT_EQ(hood.IsOn(), GetParam().staysOn);
}

INSTANTIATE_TEST_SUITE_P(Group, ToggleSwitchOff,
                         ::testing::Values(SwitchOffCase{false, true}, SwitchOffCase{true, false}));

TEST_F(ToggleTest, WithoutNotifyKeepsTheGroupRuleButTellsNoOne) {
    chase.SetIsOnWithoutNotify(true);
    orbit.SetIsOnWithoutNotify(true);
    // Chase went off when Orbit came on, so the group rule runs even where listeners are skipped.
    EXPECT_EQ(States(), (std::vector<bool>{false, false, true}));
    EXPECT_TRUE(changes.empty());
}

TEST_F(ToggleTest, SettingTheSameStateTellsNoOne) {
    orbit.SetIsOn(true);
    orbit.SetIsOn(true);
    EXPECT_EQ(changes, std::vector<std::string>{"Orbit:on"});
}

TEST_F(ToggleTest, AToggleThatTakesNoInputIgnoresAPress) {
    hood.interactable = false;
    EXPECT_FALSE(hood.Click());
    // Orbit's own interactable flag is untouched; the inactive object alone makes it refuse.
    orbit.Obj().SetActive(false);
    EXPECT_FALSE(orbit.Click());
    EXPECT_EQ(States(), (std::vector<bool>{false, false, false}));
}

TEST_F(ToggleTest, AToggleOutsideAGroupFlipsBothWays) {
    chase.SetGroup(nullptr);
    EXPECT_TRUE(chase.Click());
    EXPECT_TRUE(chase.IsOn());
    EXPECT_TRUE(chase.Click());
    EXPECT_FALSE(chase.IsOn());
    EXPECT_EQ(group.Toggles(), (std::vector<Toggle*>{&hood, &orbit}));
}

TEST_F(ToggleTest, ADestroyedToggleLeavesItsGroup) {
    hood.SetIsOn(true);
    world.Destroy(hood.Obj());
    // The tick carries out the destruction; after it the hood reference must not be used.
    world.Tick(kFrame);
    EXPECT_EQ(group.Toggles(), (std::vector<Toggle*>{&chase, &orbit}));
    EXPECT_FALSE(group.AnyTogglesOn());
    EXPECT_TRUE(chase.Click());
    EXPECT_TRUE(chase.IsOn());
}

TEST_F(ToggleTest, AListenerTurningAnotherOnMidChangeLeavesOneOn) {
    chase.SetIsOn(true);
    // Clicking Hood turns Chase off, and this listener then turns Orbit on while Hood's change is
    // still under way. The nested change wins: Orbit ends up on, and Hood must not be on beside
    // it.
    chase.AddListener([this](bool on) {
        if (!on) orbit.SetIsOn(true);  // e.g. a fallback mode
    });
    hood.Click();
    EXPECT_EQ(group.ActiveToggles().size(), 1u);
    EXPECT_TRUE(orbit.IsOn());
}

}  // namespace
}  // namespace rr
