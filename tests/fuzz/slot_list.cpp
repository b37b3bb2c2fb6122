// The save slots' list ("saveData"/"SlotManagerData").
#include "RecordTarget.h"
#include "src/CorvoStudio/Frame/03_System/01_Save/SaveManager.h"

// Hands the fuzz input unchanged to the shared record check, instantiated with the save slots'
// manager type.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::CheckRecordReader<CorvoStudio::Frame::_03_System::SaveManager::SaveSlotManagerData>(data, size);
    return 0;
}
