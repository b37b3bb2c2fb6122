// The player's settings record (in "settingData").
#include "RecordTarget.h"
#include "src/Scripts/SettingData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::CheckRecordReader<SettingData>(data, size);
    return 0;
}
