#pragma once

#include "platform/core/Component.hpp"
#include "platform/core/Object.hpp"
#include "platform/ui/Button.hpp"

namespace rr {

class SceneObject;

// The strip at the top of the classic home with the settings, rate-us and store buttons.
// Each opens its panel over the menu, and only while the classic main menu is there.
class TopBar : public Component {
public:
    static inline thread_local TopBar* Instance = nullptr;

    Weak<Button> SettingBtn;
    Weak<Button> RateUsBtn;
    Weak<Button> StoreBtn;

    void OpenSettings();
    void OpenRateUsPanel();
    void OpenStorePanel();

protected:
    void OnCreated() override;
    void OnDestroyed() override;

private:
    void Open(const Weak<SceneObject>& panel);
};

}  // namespace rr
