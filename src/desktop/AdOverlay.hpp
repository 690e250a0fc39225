#pragma once

#include <glm/vec2.hpp>
#include <string>
#include <vector>

#include "platform/ui/Rect.hpp"

struct ImDrawList;

namespace rr {

class UiPainter;

// What the ad and consent services put over the game: the banners at their positions, a
// full-screen ad (interstitial, rewarded, app-open) with its countdown and close control,
// the ad inspector, and the consent form as a dialog. Only the simulated services are
// drawn; another implementation draws itself.
//
// While a full-screen ad or a form shows, it takes every press (the game beneath gets
// none); a banner takes the presses on it (a click on the ad).
class AdOverlay {
public:
    // Draws over everything else; remembers where its controls are for Press.
    void Draw(ImDrawList& list, const UiPainter& painter, glm::vec2 screen);
    // A press at `position` (screen pixels): true when the overlay took it.
    bool Press(glm::vec2 position);
    // A menu key while the consent form or a full-screen ad shows: accept answers the form
    // yes, back dismisses it or closes the ad (once its close is offered). True when one
    // shows, so the key goes no further.
    static bool MenuKey(bool accept);
    // Whether something modal is up (the game's UI gets no pointer).
    bool Modal() const { return modal_; }
    // The close control of the showing full-screen ad or inspector, if one shows (tests).
    const Rect* CloseControl() const;

    enum class Action { Close, Click, ConsentYes, ConsentNo, ConsentDismiss };

private:
    struct Control {
        Rect rect;
        Action action;
    };

    void DrawBanners(ImDrawList& list, const UiPainter& painter, glm::vec2 screen);
    void DrawFullScreen(ImDrawList& list, const UiPainter& painter, glm::vec2 screen);
    void DrawConsent(ImDrawList& list, const UiPainter& painter, glm::vec2 screen);
    void Button(ImDrawList& list, const UiPainter& painter, const Rect& rect, const std::string& label, Action action,
                unsigned color);
    static void Run(Action action);

    std::vector<Control> controls_;
    bool modal_ = false;
};

}  // namespace rr
