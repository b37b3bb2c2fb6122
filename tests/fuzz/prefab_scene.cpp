// Object trees as prefabs and scenes hold them. The first byte picks which: a prefab file
// loaded through the asset database, or a scene's roots built the way the scene loader builds
// them (every object, then every field, nothing live yet). A tree that cannot be built leaves
// nothing behind.
#include "AssetTarget.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/Json.h"
#include "engine/reflect/ObjectTree.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::SetUpAssets();
    Fuzz::ForgetAssets();
    return 0;
}

namespace {

void BuildScene(std::string_view text) {
    const Engine::Json scene = Engine::Json::parse(text, nullptr, false);
    if (scene.is_discarded() || !scene.is_object() || !scene.contains("roots") || !scene["roots"].is_array()) return;
    std::string error;
    Engine::TreeBuilder builder(Engine::AssetDatabase::PrefabSource());
    std::vector<Engine::Ref<Engine::GameObject>> built;
    std::vector<Engine::GameObject*> roots;
    bool ok = true;
    for (const Engine::Json& node : scene["roots"]) {
        Engine::GameObject* root = builder.Build(node, nullptr, error);
        if (!root) {
            FUZZ_CHECK(!error.empty(), node.dump());
            ok = false;
            break;
        }
        roots.push_back(root);
        built.emplace_back(root);
    }
    if (ok) {
        auto refs = Engine::TreeRefResolver::ForScene(roots);
        Engine::AssetDatabase::AttachAssetLookups(refs);
        ok = builder.ReadFields(refs, error);
        if (!ok) FUZZ_CHECK(!error.empty(), std::string(text));
    }
    for (const auto& root : built)
        if (root) Engine::Object::DestroyImmediate(root.Get());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    if (data[0] % 2 == 0) {
        const std::string name = Fuzz::WriteAsset(data + 1, size - 1, ".prefab.json");
        if (Engine::GameObject* prefab = Engine::AssetDatabase::LoadPrefab(name)) (void)Engine::DumpTree(prefab);
        Fuzz::ForgetAssets(name);
    } else {
        BuildScene(Fuzz::Text(data + 1, size - 1));
    }
    return 0;
}
