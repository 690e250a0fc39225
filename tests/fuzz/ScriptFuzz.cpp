// A scenario script played against the current edition (see ScriptRun).
#include "fuzz/FuzzTarget.hpp"
#include "fuzz/ScriptRun.hpp"
#include "scenes/GameBuild.hpp"

RR_FUZZ_TARGET(script) { rr::fuzz::ScriptRun::Run(bytes, rr::GameBuild); }
