#pragma once

#include "platform/core/Component.hpp"
#include "platform/core/Object.hpp"
#include "platform/ui/Text.hpp"

namespace rr {

// The classic message dialog: a heading and one paragraph on an object of the home scene
// (the GameManager's InfoPanel), shown by enabling it and closed by its own button.
class MainInfoPanel : public Component {
public:
    static inline thread_local MainInfoPanel* instance = nullptr;

    Weak<Text> Heading;
    Weak<Text> Paragraph;

    void OpenPanel();
    void ShowNotEnoughMoney();
    // Once, when the save was loaded but cannot be written.
    void ShowReadOnlySave();

protected:
    void OnCreated() override;
    void OnDestroyed() override;
};

}  // namespace rr
