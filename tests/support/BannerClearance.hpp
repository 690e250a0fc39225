#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "ads/AdsScenario.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/core/World.hpp"
#include "platform/ui/Rect.hpp"
#include "platform/ui/Selectable.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/UiLayout.hpp"

namespace rr::test {

// What a player sees of the banners and of a screen's panels, in the reference units the
// scenario runner's `state` reports: the banners' rects from the ads' state, the controls'
// rects from the world.
struct BannerClearance {
    struct Banner {
        std::string name;  // "banner" or "rectangle"
        Rect rect;
    };

    // The banners on screen now.
    static std::vector<Banner> ShownBanners() {
        std::vector<Banner> shown;
        const nlohmann::ordered_json ads = AdsScenario::State();
        for (const char* name : {"banner", "rectangle"}) {
            const auto& entry = ads[name];
            if (!entry["shown"].get<bool>()) continue;
            const auto& r = entry["rect"];
            shown.push_back({name, Rect{r[0].get<float>(), r[1].get<float>(), r[2].get<float>(), r[3].get<float>()}});
        }
        return shown;
    }

    static bool Overlap(const Rect& a, const Rect& b) {
        return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
    }

    // What a player reads or presses under `panel` (the panel included): shown labels with
    // words, and controls that take a press.
    static std::vector<SceneObject*> Controls(SceneObject& panel) {
        std::vector<SceneObject*> found;
        Collect(panel, found);
        return found;
    }

    // "PauseButton under the rectangle banner" for each shown control of the named panels
    // that a shown banner covers; also says so when a named panel is not on screen.
    static std::vector<std::string> Covered(World& world, const std::vector<std::string>& panels) {
        std::vector<std::string> problems;
        const std::vector<Banner> banners = ShownBanners();
        for (const std::string& name : panels) {
            SceneObject* panel = ShownNamed(world, name);
            if (!panel) {
                problems.push_back(name + " is not on screen");
                continue;
            }
            for (SceneObject* control : Controls(*panel)) {
                const std::optional<Rect> rect = UiLayout::CanvasRect(*control, AdsScenario::kReferenceScreen);
                if (!rect) continue;
                for (const Banner& banner : banners)
                    if (Overlap(*rect, banner.rect)) problems.push_back(control->Path() + " under the " + banner.name);
            }
        }
        return problems;
    }

    // The banners shown now are `banners` (by name) and none covers the named panels.
    static void ExpectClear(World& world, const std::vector<std::string>& banners, const std::vector<std::string>& panels) {
        std::vector<std::string> shown;
        for (const Banner& banner : ShownBanners()) shown.push_back(banner.name);
        EXPECT_EQ(shown, banners);
        EXPECT_EQ(Covered(world, panels), std::vector<std::string>{});
    }

private:
    static SceneObject* ShownNamed(World& world, const std::string& name) {
        SceneObject* found = nullptr;
        world.ForEachScene([&](Scene& scene) {
            scene.ForEachObject([&](SceneObject& o) {
                if (!found && o.Name() == name && o.ActiveInHierarchy()) found = &o;
            });
        });
        return found;
    }

    static void Collect(SceneObject& object, std::vector<SceneObject*>& found) {
        if (!object.ActiveInHierarchy()) return;
        const Text* text = object.GetComponent<Text>();
        const Selectable* control = object.GetComponent<Selectable>();
        if ((text && !text->text.empty()) || (control && control->IsInteractable())) found.push_back(&object);
        for (size_t i = 0; i < object.ChildCount(); ++i) Collect(*object.Child(i), found);
    }
};

// A screen of a table of screens that show banners: how a fixture reaches it, the banners
// it shows and the panels whose controls must stay clear of them.
template <class Fixture>
struct BannerScreen {
    const char* name;
    void (Fixture::*reach)();
    std::vector<std::string> banners;
    std::vector<std::string> panels;
};
template <class Fixture>
void PrintTo(const BannerScreen<Fixture>& screen, std::ostream* out) {
    *out << screen.name;
}

}  // namespace rr::test
