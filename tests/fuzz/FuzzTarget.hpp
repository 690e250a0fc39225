#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// A fuzz target takes one input, any bytes, and returns when the game handled it as it
// should; anything else (a crash, an escaping exception, a broken promise the target
// checks) stops the process. Written once, a target is built two ways:
// - for libFuzzer (`make fuzz`, clang, RR_LIBFUZZER defined): its own program, whose
//   LLVMFuzzerTestOneInput is the target;
// - for the test run (g++): one entry in the table of the replay program, which feeds it
//   every file of its corpus and of its crashers.
//
//   RR_FUZZ_TARGET(level_file) {
//       ... use `bytes` ...
//   }
namespace rr::fuzz {

using Target = void (*)(std::string_view bytes);

// The replay program's table.
bool Register(const char* name, Target target);
Target Find(std::string_view name);

}  // namespace rr::fuzz

#ifdef RR_LIBFUZZER
#define RR_FUZZ_TARGET(name)                                                                     \
    static void name##_input(std::string_view bytes);                                           \
    extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {         \
        name##_input(std::string_view(reinterpret_cast<const char*>(data), size));              \
        return 0;                                                                                \
    }                                                                                            \
    static void name##_input(std::string_view bytes)
#else
#define RR_FUZZ_TARGET(name)                                                                     \
    static void name##_input(std::string_view bytes);                                           \
    [[maybe_unused]] static const bool name##_registered = rr::fuzz::Register(#name, name##_input); \
    static void name##_input(std::string_view bytes)
#endif
