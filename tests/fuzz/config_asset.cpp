// A configuration asset ({"$type": ...}) of any registered type, as the asset database reads
// it: it loads or is refused (with a logged reason), never a fault.
#include "AssetTarget.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::SetUpAssets();
    Fuzz::ForgetAssets();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string name = Fuzz::WriteAsset(data, size, ".asset.json");
    (void)Engine::AssetDatabase::Load(name);
    Fuzz::ForgetAssets(name);
    return 0;
}
