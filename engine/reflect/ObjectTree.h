#pragma once
#include "engine/core/Component.h"
#include "engine/reflect/RefResolver.h"

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Engine {

class Component;
class GameObject;
class Transform;

// Names objects by path inside a set of trees: {"path": "Canvas/Button", "component": "Button"}.
// With one anchor (a prefab) paths are relative to it and "" is the anchor itself; with
// scene roots the first segment names a root. Objects outside are written by scene path
// and assets through the asset hooks.
class TreeRefResolver final : public RefResolver {
public:
    using AssetLookup = std::function<Object*(std::string_view name, const RefTarget&)>;
    using AssetNamer = std::function<std::string(const Object*)>; // "" when not an asset

    static TreeRefResolver ForPrefab(GameObject* anchor) { return TreeRefResolver({anchor}, true); }
    static TreeRefResolver ForScene(std::vector<GameObject*> roots) { return TreeRefResolver(std::move(roots), false); }
    TreeRefResolver& WithAssets(AssetLookup lookup, AssetNamer namer);

    Json Encode(const Object* target) const override;
    Object* Decode(const Json& json, const RefTarget& target, std::string& error) const override;

private:
    TreeRefResolver(std::vector<GameObject*> roots, bool anchored) : roots_(std::move(roots)), anchored_(anchored) {}
    std::string PathOf(const GameObject* object) const; // "\x01" when outside
    GameObject* FindPath(std::string_view path) const;

    std::vector<GameObject*> roots_;
    bool anchored_;
    AssetLookup assetLookup_;
    AssetNamer assetNamer_;
};

// Builds object trees from JSON nodes, in two phases so references can point anywhere in
// what is being built: Build creates every object and component (not yet live, in the
// template store unless a parent is given), ReadFields then fills their fields.
//
// A node: {"name", "active", "tag", "layer", "position", "rotation" (Euler degrees),
//          "scale", "components": [{"type": "Name", "enabled": true, field: value...}],
//          "children": [nodes]} — or {"prefab": "asset name", ...} with the same keys, which
// rename or move the prefab's root and add components and children, and "set", which sets
// fields of the prefab's own components and of its descendants' by path.
class TreeBuilder {
public:
    // Makes a non-live copy of a prefab for a {"prefab": ...} node, or null when unknown.
    using PrefabSource = std::function<GameObject*(std::string_view name, std::string& error)>;
    explicit TreeBuilder(PrefabSource prefabs = {}) : prefabs_(std::move(prefabs)) {}

    // Null with error set when the node is malformed; nothing is left behind then.
    GameObject* Build(const Json& node, Transform* parent, std::string& error);
    bool ReadFields(const RefResolver& refs, std::string& error);

private:
    struct PendingFields {
        Ref<Component> component;
        const Json* fields; // held by the caller until ReadFields
        std::string where;  // names the prefab and path of an override; empty otherwise
    };
    GameObject* BuildNode(const Json& node, Transform* parent, std::string& error);
    bool QueueOverrides(const Json& set, GameObject* root, const std::string& prefab, std::string& why);
    std::vector<PendingFields> pendingFields_;
    PrefabSource prefabs_;
};

// Every object of the tree with every field, transient ones included: the state dump.
Json DumpTree(const GameObject* root);

} // namespace Engine
