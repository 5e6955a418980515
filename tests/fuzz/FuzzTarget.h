#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

// A fuzz target is one function given one input. Built for libFuzzer
// (QX_LIBFUZZER) each target is a program of its own; otherwise every target
// registers itself by name with the replay program, which runs the committed
// corpus and regression inputs through it in the ordinary test builds.
namespace Qx::Fuzz {

using Target = int (*)(const std::uint8_t* data, std::size_t size);
// Returns true so it can initialise a static.
bool Register(const char* name, Target target);

}  // namespace Qx::Fuzz

#ifdef QX_LIBFUZZER
#define QX_FUZZ_TARGET(name) \
    extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
#else
#define QX_FUZZ_TARGET(name)                                                               \
    static int FuzzTarget##name(const std::uint8_t* data, std::size_t size);              \
    [[maybe_unused]] static const bool kRegistered##name =                                 \
        Qx::Fuzz::Register(#name, &FuzzTarget##name);                                      \
    static int FuzzTarget##name(const std::uint8_t* data, std::size_t size)
#endif

// A property the target checks on what the engine produced. A failure stops
// the program, so the fuzzer keeps the input and the replay test fails.
#define QX_FUZZ_CHECK(condition)                                                           \
    do {                                                                                   \
        if (!(condition)) {                                                                \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                  \
        }                                                                                  \
    } while (false)
