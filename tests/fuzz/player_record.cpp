// The player's record ("SaveObjectFileName" in the player's slot folder).
#include "RecordTarget.h"
#include "src/Scripts/PlayerData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::CheckRecordReader<PlayerData>(data, size);
    return 0;
}
