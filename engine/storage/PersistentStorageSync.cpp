#include "engine/storage/PersistentStorage.h"

namespace Engine {

// The desktop's data folder is on disk already, synced by each atomic write.
void PersistentStorage::SyncIfWritten() {}

} // namespace Engine
