#pragma once

#include <string>

#include "platform/core/Component.hpp"

namespace rr {

// Keeps the heading and the paragraph of the message dialog and opens the dialog's own scene
// on top of whatever is on screen. It lives in the persistent scene, where both the menu and
// a level reach it.
class InformationPanel : public Component {
public:
    static inline thread_local InformationPanel* Instance = nullptr;

    std::string Heading;
    std::string Paragraph;

    // Loads the dialog scene additively; set the texts first. Each call opens another one.
    void Open();
    // An empty heading and "Not Enough Money" (a refused cash purchase).
    void NotEnoughMoney();

protected:
    void OnCreated() override;
    void OnDestroyed() override;
};

}  // namespace rr
