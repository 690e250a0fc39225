/*
 * Runs a button's listeners on a click, provided it is interactable.
 */
#include "platform/ui/Button.hpp"

namespace rr {

bool Button::Click() {
    if (!IsInteractable()) return false;
    listeners_.Invoke(*this, "Click");
    return true;
}

}  // namespace rr
