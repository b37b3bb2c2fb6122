#pragma once
// What every fuzz target shares: the entry points libFuzzer calls, and a check that stops the
// run with a message when a property of the reader does not hold.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace Fuzz {

inline std::string_view Text(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// The sanitizers' report line: it still reaches the fuzzer's output when the target's stderr is
// closed to keep the game's log quiet.
extern "C" void __sanitizer_report_error_summary(const char* summary) __attribute__((weak));

[[noreturn]] inline void Fail(const char* file, int line, const char* what, const std::string& detail) {
    const std::string message = std::string(file) + ":" + std::to_string(line) + ": property failed: " + what + "\n" + detail;
    std::fprintf(stderr, "%s\n", message.c_str());
    if (__sanitizer_report_error_summary) __sanitizer_report_error_summary(message.c_str());
    std::abort();
}

} // namespace Fuzz

// Aborts (a crash to libFuzzer, a failure to the replay) when the condition is false.
#define FUZZ_CHECK(condition, detail)                                                                  \
    do {                                                                                               \
        if (!(condition)) ::Fuzz::Fail(__FILE__, __LINE__, #condition, detail);                        \
    } while (0)
