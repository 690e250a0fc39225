/*
 * Hands its own object to the world when it starts.
 */
#include "loading/KeepAcrossLoads.hpp"

#include "platform/core/World.hpp"

namespace rr {

void KeepAcrossLoads::OnStart() { GetWorld().SurviveLoads(Obj()); }

}  // namespace rr
