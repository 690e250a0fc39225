// A scenario script played against the classic edition (see ScriptRun).
#include "fuzz/FuzzTarget.hpp"
#include "fuzz/ScriptRun.hpp"
#include "scenes/ClassicBuild.hpp"

RR_FUZZ_TARGET(classic_script) { rr::fuzz::ScriptRun::Run(bytes, rr::ClassicBuild); }
