#pragma once

#include "platform/core/Component.hpp"
#include "platform/core/Object.hpp"
#include "platform/ui/Text.hpp"

namespace rr {

// The message dialog's scene: shows the texts InformationPanel held when the dialog started
// and closes the dialog again.
class InformationDetails : public Component {
public:
    Weak<Text> infoHeading;
    Weak<Text> infoParagraph;

    // Unloads this dialog's scene; bound to the dialog's button.
    void Close();

protected:
    void OnCreated() override;
    void OnStart() override;
};

}  // namespace rr
