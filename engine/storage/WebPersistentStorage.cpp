// The browser's data folder is Emscripten's IDBFS mount at /data: files live in memory and
// FS.syncfs copies them out to IndexedDB. The page (web/hexvale-pre.js) does the copy, one at a
// time, starting another when writes came in while one ran.
#include "engine/storage/PersistentStorage.h"

#include <emscripten/emscripten.h>

namespace Engine {
namespace {

EM_JS(void, hexvale_sync_storage, (), {
    if (Module.hexvaleSync) Module.hexvaleSync();
});

uint64_t syncedWriteCount = 0;

} // namespace

void PersistentStorage::SyncIfWritten() {
    if (writeCount_ == syncedWriteCount) return;
    syncedWriteCount = writeCount_;
    hexvale_sync_storage();
}

} // namespace Engine
