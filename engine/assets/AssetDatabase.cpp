/*
 * Turns a path relative to the asset folder into a loaded object and keeps it in a cache shared by
 * the whole process. Load looks in the cache, then for a prefab file, then a configuration file,
 * then asks the registered loaders; whatever it makes stays cached under its path. Reading the
 * fields of a prefab or configuration asset can call Load again, so loads nest. Background loads
 * wait in a queue that a frame-start hook works through, and unloading compares the cache with
 * what components in the scenes refer to.
 */
#include "engine/assets/AssetDatabase.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/reflect/Instantiate.h"
#include "engine/reflect/ObjectTree.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/run/FrameLoop.h"

#include <algorithm>
#include <deque>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#ifndef HEXVALE_DEFAULT_ASSET_DIR
#define HEXVALE_DEFAULT_ASSET_DIR "assets"
#endif

namespace Engine {
namespace {

constexpr std::string_view kPrefabSuffix = ".prefab.json";
constexpr std::string_view kConfigSuffix = ".asset.json";

// One of the two fields is set per entry. Erasing an entry frees an Asset, which it owns, but a
// prefab template has to be destroyed separately, and Get gives null once that has happened.
struct CachedAsset {
    std::unique_ptr<Asset> asset;   // non-prefab assets
    Ref<GameObject> prefab;         // prefab templates live in the template store
    Object* Get() const { return asset ? static_cast<Object*>(asset.get()) : prefab.Get(); }
};

struct State {
    std::filesystem::path root;
    std::vector<std::pair<std::string, AssetDatabase::Loader>> loaders;
    std::map<std::string, CachedAsset, std::less<>> cache;
    std::deque<std::pair<std::string, std::shared_ptr<AssetDatabase::LoadRequest>>> pending;
    // Zero means that no hook is installed; LoadAsync relies on this to add just one.
    int pendingHook = 0;
};

State& S() {
    static State state;
    return state;
}

// Asset references inside prefabs and configuration assets: {"asset": "path"}.
class AssetRefResolver final : public RefResolver {
public:
    Json Encode(const Object* target) const override {
        const std::string path = AssetDatabase::PathOf(target);
        return path.empty() ? Json(nullptr) : Json{{"asset", path}};
    }
    // A null result with error set is a bad reference. A null result with error untouched means
    // the target is a disabled asset, so the field stays empty without a complaint from here. The
    // disabled check follows Load because a failing Load is what disables a configuration asset.
    Object* Decode(const Json& json, const RefTarget& target, std::string& error) const override {
        if (!json.is_object() || !json.contains("asset") || !json["asset"].is_string()) {
            error = "a reference here must be {\"asset\": \"path\"}";
            return nullptr;
        }
        const std::string path = json["asset"].get<std::string>();
        Object* found = AssetDatabase::Load(path);
        if (!found && IsDisabledAsset(path)) return nullptr;
        // A prefab loads as its root GameObject, while the field may want something else from it;
        // target.pick chooses, and accepts then has the last word on the type.
        if (auto* prefab = dynamic_cast<GameObject*>(found)) found = target.pick(prefab);
        if (!found || !target.accepts(found)) {
            error = "no asset \"" + path + "\" of type " + std::string(target.typeName);
            return nullptr;
        }
        return found;
    }
};

std::optional<std::string> ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Works in two passes: Build makes the tree, then ReadFields fills it in. If prefab A refers to B
// and B back to A, loading B finds A's root in the cache although A's fields are still being read.
GameObject* LoadPrefabFile(std::string_view path, const Json& node, std::string& error) {
    TreeBuilder builder(AssetDatabase::PrefabSource());
    GameObject* root = builder.Build(node, nullptr, error);
    if (!root) return nullptr;
    // Cached before its fields are read, so prefabs that refer to each other terminate.
    S().cache[std::string(path)].prefab = root;
    auto refs = TreeRefResolver::ForPrefab(root);
    AssetDatabase::AttachAssetLookups(refs);
    if (!builder.ReadFields(refs, error)) {
        // The entry must go along with the half-read tree, so that a later Load starts from the
        // file again.
        S().cache.erase(std::string(path));
        Object::DestroyImmediate(root);
        return nullptr;
    }
    return root;
}

// Every early return frees the object made so far, because the unique_ptr still owns it. Values
// are checked last, since CheckValues needs the fields already read.
std::unique_ptr<Asset> LoadConfigFile(const Json& json, std::string& error) {
    if (!json.is_object() || !json.contains("$type") || !json["$type"].is_string()) {
        error = "a configuration asset needs a \"$type\"";
        return nullptr;
    }
    const std::string typeName = json["$type"].get<std::string>();
    const TypeInfo* type = TypeRegistry::Find(typeName);
    if (!type || !type->createAsset) {
        error = "unknown asset type \"" + typeName + "\"";
        return nullptr;
    }
    std::unique_ptr<Object> made = type->createAsset();
    auto* asset = dynamic_cast<Asset*>(made.get());
    if (!asset) {
        error = "type \"" + typeName + "\" is not an asset";
        return nullptr;
    }
    AssetRefResolver refs;
    CodecContext context{&refs, {}};
    if (!ReadObjectFields(*type, *asset, json, context)) {
        error = context.error;
        return nullptr;
    }
    std::vector<std::string> problems;
    asset->CheckValues(problems);
    if (!problems.empty()) {
        error = "a value is out of range: ";
        // Problems "a: x" and "b: y" come out as "a value is out of range: a: x; b: y".
        for (size_t i = 0; i < problems.size(); ++i) error += (i == 0 ? "" : "; ") + problems[i];
        return nullptr;
    }
    return std::unique_ptr<Asset>(static_cast<Asset*>(made.release())); // asset is made's object
}

void StepPendingLoads() {
    // One background load completes per frame.
    auto& pending = S().pending;
    if (pending.empty()) return;
    // The entry is taken off the queue before loading, so the queue no longer holds it if the load
    // itself queues more. The result is stored before Finish, so whoever reacts to the finished
    // operation can read it; a failed load finishes too, with null.
    auto [path, request] = std::move(pending.front());
    pending.pop_front();
    request->result = AssetDatabase::Load(path);
    request->operation->Finish();
    // Progress reflects the place in the queue: the next request reports 0.45, the one after 0.3,
    // then 0.225. It rises as requests ahead complete.
    for (size_t i = 0; i < pending.size(); ++i)
        pending[i].second->operation->Report(0.9f / static_cast<float>(i + 2));
    if (pending.empty()) {
        FrameLoop::RemovePhaseHook(S().pendingHook);
        S().pendingHook = 0;
    }
}

// Marks every object a live component's fields refer to.
class ReferenceCollector final : public RefResolver {
public:
    std::set<const Object*> seen;
    Json Encode(const Object* target) const override {
        // Writing fields is used here only to visit their references; the JSON is thrown away.
        // Encode is const in the interface, hence the cast to record the target.
        const_cast<ReferenceCollector*>(this)->seen.insert(target);
        return nullptr;
    }
    Object* Decode(const Json&, const RefTarget&, std::string&) const override { return nullptr; }
};

void CollectReferences(const GameObject* object, ReferenceCollector& collector) {
    for (auto& component : object->components()) {
        CodecContext context{&collector, {}};
        WriteComponentFields(*component, context, true);
    }
    for (auto& child : object->children()) CollectReferences(child.get(), collector);
}

} // namespace

// The cache owns the asset, so destroying it means dropping its entry. This object is gone once
// Forget returns and must not be touched afterwards.
void Asset::DestroyNow() { AssetDatabase::Forget(this); }

void AssetDatabase::AttachAssetLookups(TreeRefResolver& refs) {
    refs.WithAssets(
        [](std::string_view name, const RefTarget& target) -> Object* {
            Object* found = Load(name);
            if (auto* prefab = dynamic_cast<GameObject*>(found)) found = target.pick(prefab);
            return found && target.accepts(found) ? found : nullptr;
        },
        [](const Object* object) { return PathOf(object); });
}

// Hands out a copy for each use, so a tree that nests the prefab gets its own objects and the
// cached template is left as it is.
TreeBuilder::PrefabSource AssetDatabase::PrefabSource() {
    return [](std::string_view path, std::string& error) -> GameObject* {
        GameObject* prefab = LoadPrefab(path);
        if (!prefab) error = "no prefab \"" + std::string(path) + "\"";
        return prefab ? CloneIntoTemplateStore(prefab) : nullptr;
    };
}

// Leaves the cache alone: paths already loaded keep returning objects from the former folder until
// they are unloaded or Reset.
void AssetDatabase::SetRoot(std::filesystem::path root) { S().root = std::move(root); }

// The choice is made on the first call without a root and then kept, so later changes to the
// environment have no effect until the root is cleared. An empty variable counts as unset.
const std::filesystem::path& AssetDatabase::Root() {
    auto& state = S();
    if (state.root.empty()) {
        const char* fromEnvironment = std::getenv("HEXVALE_ASSETS");
        state.root = fromEnvironment && *fromEnvironment ? fromEnvironment : HEXVALE_DEFAULT_ASSET_DIR;
    }
    return state.root;
}

// A replaced loader moves to the end, which matters because Load tries loaders in this order.
// After ".png", ".wav" and ".png" again, a path with both files loads the ".wav".
void AssetDatabase::RegisterLoader(std::string suffix, Loader loader) {
    auto& loaders = S().loaders;
    std::erase_if(loaders, [&](auto& entry) { return entry.first == suffix; });
    loaders.emplace_back(std::move(suffix), std::move(loader));
}

// Judges the path by its text alone and does not look whether the file exists. The suffix is
// appended, not swapped in, so "ui/icon.big" with ".png" gives "ui/icon.big.png".
std::optional<std::filesystem::path> AssetDatabase::Resolve(std::string_view path, std::string_view suffix) {
    const std::filesystem::path relative(path);
    if (path.empty() || relative.is_absolute()) return std::nullopt;
    for (const auto& part : relative)
        if (part == ".." || part == ".") return std::nullopt;
    return Root() / (std::string(path) + std::string(suffix));
}

std::optional<Json> AssetDatabase::ReadJson(std::string_view path, std::string_view suffix, std::string& error) {
    const auto file = Resolve(path, suffix);
    if (!file) {
        error = "\"" + std::string(path) + "\" is not a path inside the asset folder";
        return std::nullopt;
    }
    const auto text = ReadText(*file);
    if (!text) {
        error = "cannot read " + file->string();
        return std::nullopt;
    }
    // With exceptions turned off, malformed text comes back as a discarded value, tested next.
    Json json = Json::parse(*text, nullptr, false);
    if (json.is_discarded()) {
        error = file->string() + " is not valid JSON";
        return std::nullopt;
    }
    return json;
}

Object* AssetDatabase::Load(std::string_view path) {
    auto& state = S();
    if (auto cached = state.cache.find(path); cached != state.cache.end()) {
        if (Object* object = cached->second.Get()) return object;
        // The template was destroyed while its entry remained; drop the entry and load afresh.
        state.cache.erase(cached);
    }
    std::string error;
    auto fail = [&](const std::string& why) -> Object* {
        Log::Error("assets: cannot load \"" + std::string(path) + "\": " + why);
        return nullptr;
    };
    // Whether Resolve refuses depends on the path and not on the suffix, so this one check lets
    // the calls below dereference its result.
    if (!Resolve(path, "")) return fail("not a path inside the asset folder");

    if (std::filesystem::exists(*Resolve(path, kPrefabSuffix))) {
        auto json = ReadJson(path, kPrefabSuffix, error);
        GameObject* prefab = json ? LoadPrefabFile(path, *json, error) : nullptr;
        return prefab ? prefab : fail(error);
    }
    std::unique_ptr<Asset> asset;
    if (std::filesystem::exists(*Resolve(path, kConfigSuffix))) {
        auto json = ReadJson(path, kConfigSuffix, error);
        if (json) asset = LoadConfigFile(*json, error);
        if (!asset) {
            // Only configuration assets are disabled on failure; this is what lets
            // AssetRefResolver accept a reference to one as empty.
            DisableAsset(std::string(path));
            return fail(Resolve(path, kConfigSuffix)->filename().string() + ": " + error +
                        "; what it configures is off");
        }
    } else {
        bool found = false;
        for (auto& [suffix, loader] : state.loaders) {
            const auto file = *Resolve(path, suffix);
            if (!std::filesystem::exists(file)) continue;
            found = true;
            asset = loader(file, error);
            // The first loader whose file exists decides, even if it fails; later suffixes are not
            // tried.
            break;
        }
        if (!found) return fail("no such asset under " + Root().string());
    }
    if (!asset) return fail(error);
    asset->assetPath_ = std::string(path);
    const size_t slash = asset->assetPath_.rfind('/');
    asset->name_ = slash == std::string::npos ? asset->assetPath_ : asset->assetPath_.substr(slash + 1);
    // Taken before the move, after which the cache owns the asset.
    Object* loaded = asset.get();
    state.cache[std::string(path)].asset = std::move(asset);
    return loaded;
}

// Looks at the folder's own files, not its subfolders. Names are gathered first and sorted,
// because directory iteration has no fixed order; assets that fail to load are left out.
std::vector<Object*> AssetDatabase::LoadAll(std::string_view path) {
    std::vector<Object*> found;
    const auto folder = Resolve(path, "");
    if (!folder) return found;
    if (!std::filesystem::is_directory(*folder)) {
        if (Object* single = Load(path)) found.push_back(single);
        return found;
    }
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(*folder)) {
        if (!entry.is_regular_file()) continue;
        std::string file = entry.path().filename().string();
        std::vector<std::string> suffixes{std::string(kPrefabSuffix), std::string(kConfigSuffix)};
        for (auto& [suffix, loader] : S().loaders) suffixes.push_back(suffix);
        for (const std::string& suffix : suffixes)
            if (file.ends_with(suffix)) {
                // In folder "icons", "Star.png" becomes "icons/Star", the form Load expects.
                names.push_back(std::string(path) + "/" + file.substr(0, file.size() - suffix.size()));
                break;
            }
    }
    std::sort(names.begin(), names.end());
    for (const std::string& name : names)
        if (Object* object = Load(name)) found.push_back(object);
    return found;
}

// Even a cached asset is delivered through the queue, not at once. The queue shares the request,
// so it lives on if the caller drops it.
std::shared_ptr<AssetDatabase::LoadRequest> AssetDatabase::LoadAsync(std::string path) {
    auto request = std::make_shared<LoadRequest>();
    auto& state = S();
    state.pending.emplace_back(std::move(path), request);
    if (!state.pendingHook) state.pendingHook = FrameLoop::AddPhaseHook(FrameLoop::Phase::FrameStart, StepPendingLoads);
    return request;
}

// Marks what components in the loaded and persistent scenes refer to, then frees the rest.
// References held by cached assets, or by fields that are not reflected, keep nothing loaded.
AsyncOperationPtr AssetDatabase::UnloadUnusedAssets() {
    ReferenceCollector collector;
    for (auto& scene : World::LoadedScenes())
        for (auto& root : scene->roots()) CollectReferences(root.get(), collector);
    for (auto& root : World::PersistentScene()->roots()) CollectReferences(root.get(), collector);

    auto& cache = S().cache;
    for (auto it = cache.begin(); it != cache.end();) {
        Object* object = it->second.Get();
        bool used = collector.seen.count(object) > 0;
        // A field may point at a component of the prefab's root instead of the root itself, and
        // that keeps the prefab too.
        if (auto* prefab = dynamic_cast<GameObject*>(object))
            for (auto& component : prefab->components()) used = used || collector.seen.count(component.get()) > 0;
        if (used) {
            ++it;
            continue;
        }
        if (auto* prefab = it->second.prefab.Get()) Object::DestroyImmediate(prefab);
        it = cache.erase(it);
    }
    // The work is already done, so the operation is returned finished.
    auto operation = std::make_shared<AsyncOperation>();
    operation->Finish();
    return operation;
}

// Searches the whole cache, so the cost grows with the number of loaded assets. Null is refused
// first, as it would otherwise match an entry whose prefab is gone.
std::string AssetDatabase::PathOf(const Object* asset) {
    if (!asset) return {};
    for (auto& [path, cached] : S().cache)
        if (cached.Get() == asset) return path;
    return {};
}

void AssetDatabase::Forget(const Asset* asset) {
    auto& cache = S().cache;
    for (auto it = cache.begin(); it != cache.end(); ++it)
        if (it->second.asset.get() == asset) {
            cache.erase(it); // frees the asset
            return;
        }
}

// Prefabs are destroyed before the cache is cleared, since clearing drops the references needed to
// reach them. With the root empty, the next Root call chooses the folder anew.
void AssetDatabase::Reset() {
    DisabledAssets().clear();
    auto& state = S();
    for (auto& [path, cached] : state.cache)
        if (GameObject* prefab = cached.prefab.Get()) Object::DestroyImmediate(prefab);
    state.cache.clear();
    state.pending.clear();
    if (state.pendingHook) FrameLoop::RemovePhaseHook(state.pendingHook);
    state.pendingHook = 0;
    state.root.clear();
}

} // namespace Engine
