#pragma once
#include "engine/assets/Asset.h"
#include "engine/assets/AsyncOperation.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/Json.h"
#include "engine/reflect/ObjectTree.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// The game's built-in asset folder. Assets are named by their path inside it without
// extension, "/" between folders ("prefabs/HexSlot"). Prefabs come back as non-live
// template objects to Instantiate; other assets as Asset objects. Everything loaded is
// cached until UnloadUnusedAssets finds nothing live refers to it.
class AssetDatabase {
public:
    // Makes an asset of a file kind; null with error set when the file cannot be used.
    using Loader = std::function<std::unique_ptr<Asset>(const std::filesystem::path& file, std::string& error)>;

    static void SetRoot(std::filesystem::path root);
    // The folder in use: the one set, else $HEXVALE_ASSETS, else the source tree's assets/.
    static const std::filesystem::path& Root();

    // A loader for files ending in suffix (".png", ".wav"); ".prefab.json" and ".asset.json"
    // (reflected configuration assets, {"$type": ...}) are built in. Loaders are registered
    // once per process with the layer's types; a later one for the same suffix replaces it.
    static void RegisterLoader(std::string suffix, Loader loader);

    // The object at path, or null (with a logged error) when there is none or it cannot be read.
    static Object* Load(std::string_view path);
    template <class T>
    static T* Load(std::string_view path) { return dynamic_cast<T*>(Load(path)); }
    static GameObject* LoadPrefab(std::string_view path) { return Load<GameObject>(path); }
    // Every loadable asset in the folder at path (or the file itself), in name order.
    static std::vector<Object*> LoadAll(std::string_view path);
    // Completes on a later frame; result() then holds the asset or null.
    struct LoadRequest {
        AsyncOperationPtr operation = std::make_shared<AsyncOperation>();
        Ref<Object> result;
    };
    static std::shared_ptr<LoadRequest> LoadAsync(std::string path);
    // Frees every cached asset that no reflected field of a live object refers to.
    static AsyncOperationPtr UnloadUnusedAssets();

    // The path of a loaded asset or prefab template, or "".
    static std::string PathOf(const Object* asset);
    // Reads a JSON file of the asset folder; nullopt with error set when missing or malformed.
    static std::optional<Json> ReadJson(std::string_view path, std::string_view suffix, std::string& error);
    // A path inside the folder, refusing absolute paths and "..".
    static std::optional<std::filesystem::path> Resolve(std::string_view path, std::string_view suffix);

    // What trees built from JSON (prefabs, scenes) use to reach assets: {"asset": ...}
    // references and {"prefab": ...} nodes.
    static void AttachAssetLookups(TreeRefResolver& refs);
    static TreeBuilder::PrefabSource PrefabSource();

    // Frees every loaded asset and forgets the asset root; loaders stay (tests, shutdown).
    static void Reset();

private:
    friend class Asset;
    static void Forget(const Asset* asset);
};

} // namespace Engine
