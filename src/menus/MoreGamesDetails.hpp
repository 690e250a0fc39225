#pragma once

#include "platform/core/Component.hpp"

namespace rr {

// Marks the more-games panel's content; it has no behaviour of its own.
class MoreGamesDetails : public Component {};

}  // namespace rr
