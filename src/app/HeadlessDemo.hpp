#pragma once

#include <iosfwd>

#include "app/GameSession.hpp"

namespace rr {

// What `ramprush` does where there is no window: runs the game without one for a while and
// tells what happened.
class HeadlessDemo {
public:
    static int Run(GameSession& session, double seconds, std::ostream& out);
};

}  // namespace rr
