#pragma once
#include <cstdint>

namespace BoardBench {

// fsync and fdatasync calls this process has made so far (both are counted here).
int64_t FlushCount();
// Bytes this process has handed to write calls so far ("wchar" of /proc/self/io); 0 when unreadable.
int64_t BytesWritten();

} // namespace BoardBench
