#include "bench/board/IoCount.h"

#include <atomic>
#include <fstream>
#include <string>
#include <sys/syscall.h>
#include <unistd.h>

namespace {
std::atomic<int64_t> flushes{0};
} // namespace

// The benchmark program's own fsync and fdatasync, seen by every library it loads: each call
// is counted, then made as the kernel call.
extern "C" int fsync(int fd) {
    flushes.fetch_add(1, std::memory_order_relaxed);
    return static_cast<int>(syscall(SYS_fsync, fd));
}

extern "C" int fdatasync(int fd) {
    flushes.fetch_add(1, std::memory_order_relaxed);
    return static_cast<int>(syscall(SYS_fdatasync, fd));
}

namespace BoardBench {

int64_t FlushCount() {
    return flushes.load(std::memory_order_relaxed);
}

int64_t BytesWritten() {
    std::ifstream io("/proc/self/io");
    std::string key;
    int64_t value = 0;
    while (io >> key >> value)
        if (key == "wchar:") return value;
    return 0;
}

} // namespace BoardBench
