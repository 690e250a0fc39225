/*
 * Fetches the MobileInput held by the current engine state, by reference, so writes are shared.
 */
#include "platform/vehicle_kit/MobileInput.hpp"

#include "platform/core/EngineState.hpp"

namespace rr {

MobileInput& MobileInput::Current() { return EngineState::Current().Get<MobileInput>(); }

}  // namespace rr
