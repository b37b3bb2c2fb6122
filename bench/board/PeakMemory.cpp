/*
 * Measures peak resident memory through Linux's proc files: reset before the measured work, read
 * after it.
 */
#include "bench/board/PeakMemory.h"

#include <fstream>
#include <malloc.h>
#include <string>

namespace BoardBench {

bool ResetPeakResident() {
    malloc_trim(0);
    std::ofstream clearRefs("/proc/self/clear_refs");
    clearRefs << "5";
    // Flushed here so that a write the kernel refuses shows in the stream state returned below.
    clearRefs.flush();
    return static_cast<bool>(clearRefs);
}

double PeakResidentMiB() {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmHWM:") {
            double kib = 0.0;
            status >> kib;
            return kib / 1024.0;
        }
        status.ignore(4096, '\n');
    }
    return 0.0;
}

} // namespace BoardBench
