#pragma once
#include <cstdint>

namespace Engine {

// Where the data folder is a copy of the real persistent storage (in the browser, files live
// in memory and IndexedDB keeps them), a write lasts once the copy has gone out.
class PersistentStorage {
public:
    // Each durable write calls this (every atomic file replaced).
    static void NoteWrite() { ++writeCount_; }
    static uint64_t writeCount() { return writeCount_; }
    // Copies the data folder out to the persistent storage when anything was written since the
    // last copy. Nothing to do on the desktop, where the folder is the storage.
    static void SyncIfWritten();

private:
    static inline uint64_t writeCount_ = 0;
};

} // namespace Engine
