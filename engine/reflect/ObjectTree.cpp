/*
 * Turns GameObject trees into JSON and back, and names objects inside them by path. TreeBuilder
 * works in two phases: Build creates objects and components and queues a pointer to the JSON of
 * each component's fields in pendingFields_, and ReadFields then works through that queue, when
 * the objects a reference may name exist. The JSON given to Build must therefore stay alive and in
 * place until ReadFields returns. TreeRefResolver changes pointers into paths and paths into
 * pointers, with SegmentOf and ChildBySegment as the two halves of the "Name[k]" syntax. DumpTree
 * goes from live objects to JSON with a resolver anchored at its root.
 */
#include "engine/reflect/ObjectTree.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/math/Euler.h"
#include "engine/reflect/TypeRegistry.h"

#include <algorithm>

namespace Engine {
namespace {

// Cannot be "", which is the path of the anchor itself. Encode compares with this value to decide
// between "path" and "scenePath".
const std::string kOutside = "\x01";

// Index among same-named siblings, so duplicate names still have a unique path.
std::string SegmentOf(const GameObject* object, const std::vector<std::unique_ptr<GameObject>>& siblings) {
    // For siblings A, B, A the second A ends with before = 1 and same = 2, so it becomes "A[1]"
    // and the first "A[0]", while B stays plain "B".
    int before = 0, same = 0;
    for (auto& sibling : siblings) {
        if (sibling->name() != object->name()) continue;
        if (sibling.get() == object) before = same;
        ++same;
    }
    return same > 1 ? object->name() + "[" + std::to_string(before) + "]" : object->name();
}

// Takes a segment apart again: "A[1]" looks for the second child named "A", and a plain "A" for
// the first. The index counts only children of that name, in child order.
const GameObject* ChildBySegment(const std::vector<std::unique_ptr<GameObject>>& children, std::string_view segment) {
    int wanted = 0;
    std::string_view name = segment;
    if (segment.ends_with(']')) {
        const size_t open = segment.rfind('[');
        if (open != std::string_view::npos) {
            name = segment.substr(0, open);
            // The text passed on still ends in the bracket; atoi stops there, so "1]" reads as 1.
            wanted = std::atoi(std::string(segment.substr(open + 1)).c_str());
        }
    }
    int seen = 0;
    // seen is raised only when the name matches, because && stops before it otherwise. With wanted
    // = 1, the first match compares 0 and moves on, and the second compares 1 and is returned.
    for (auto& child : children)
        if (child->name() == name && seen++ == wanted) return child.get();
    // A name that itself ends in "[k]" and is unique.
    for (auto& child : children)
        if (child->name() == segment) return child.get();
    return nullptr;
}

// "" and "." are the root itself; segments as in references ("Row/Button[1]").
GameObject* ObjectAtPath(GameObject* root, std::string_view path) {
    // Needs its own test, since the loop would look for a child named ".". An empty path skips the
    // loop and gives the root as well.
    if (path == ".") return root;
    const GameObject* node = root;
    while (node && !path.empty()) {
        const size_t slash = path.find('/');
        // Without a slash, find gives npos and substr takes the whole rest as the last segment.
        node = ChildBySegment(node->children(), path.substr(0, slash));
        // A trailing slash leaves an empty rest, which ends the walk, so "Row/" names the same
        // object as "Row".
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    // The walk began at a non-const root, so the cast gives back no more access than the caller
    // had.
    return const_cast<GameObject*>(node);
}

// "Image" is the object's first Image, "Image[1]" its second.
Component* ComponentByKey(GameObject* object, std::string_view key) {
    int wanted = 0;
    std::string_view type = key;
    if (key.ends_with(']')) {
        const size_t open = key.rfind('[');
        // Unlike a path segment, a key ending in a bracket with no opening one is refused
        // outright.
        if (open == std::string_view::npos) return nullptr;
        type = key.substr(0, open);
        wanted = std::atoi(std::string(key.substr(open + 1)).c_str());
    }
    int seen = 0;
    // The transform is left out before seen is raised, so it can neither be picked nor shift an
    // index. Its values are set through the object keys "position", "rotation" and "scale"
    // instead.
    for (auto& component : object->components())
        if (component->TypeName() == type && component.get() != object->transform() && seen++ == wanted) return component.get();
    return nullptr;
}

// An absent key counts as success and leaves value as it was, so callers load value with the
// default or present setting first. On failure the error starts with the key's name.
template <class T>
bool ReadOptional(const Json& node, const char* key, T& value, std::string& error) {
    auto member = node.find(key);
    if (member == node.end()) return true;
    CodecContext context;
    if (FieldCodec<T>::Read(*member, value, context)) return true;
    error = std::string(key) + ": " + context.error;
    return false;
}

// The keys of an override that set the object itself rather than one of its components.
bool IsObjectKey(std::string_view key) {
    return key == "active" || key == "tag" || key == "layer" || key == "position" || key == "rotation" || key == "scale";
}

// Reads every key into a local copy first and calls the setters only after all of them have
// passed, so a bad value leaves the target as it was.
bool ApplyObjectKeys(const Json& overrides, GameObject* target, std::string& why) {
    std::string tag = target->tag();
    int layer = target->layer();
    bool active = target->activeSelf();
    Transform* transform = target->transform();
    glm::vec3 position = transform->localPosition(), euler = transform->localEulerAngles(), scale = transform->localScale();
    if (!ReadOptional(overrides, "tag", tag, why) || !ReadOptional(overrides, "layer", layer, why)
        || !ReadOptional(overrides, "active", active, why) || !ReadOptional(overrides, "position", position, why)
        || !ReadOptional(overrides, "rotation", euler, why) || !ReadOptional(overrides, "scale", scale, why))
        return false;
    // Tested after reading, so it covers the target's present layer too when the key is absent.
    // Both 0 and 31 are accepted.
    if (layer < 0 || layer > 31) {
        why = "layer must be between 0 and 31";
        return false;
    }
    target->SetTag(tag);
    target->SetLayer(layer);
    transform->SetLocalPosition(position);
    // Position and scale are written back even when unchanged, but without the key the rotation is
    // not touched, so it does not pass through Euler angles for nothing.
    if (overrides.contains("rotation")) transform->SetLocalEulerAngles(euler);
    transform->SetLocalScale(scale);
    target->SetActive(active);
    return true;
}

} // namespace

// Returns the resolver itself so the call can follow ForPrefab or ForScene directly. Until it is
// called both hooks are empty: Encode writes no asset names and Decode finds no assets.
TreeRefResolver& TreeRefResolver::WithAssets(AssetLookup lookup, AssetNamer namer) {
    assetLookup_ = std::move(lookup);
    assetNamer_ = std::move(namer);
    return *this;
}

// Climbs from the object to the top, collecting segments from the leaf upwards. With an anchor the
// climb stops before the anchor's own segment is added, so the anchor gives "" and its child Row
// gives "Row". With scene roots the root's segment is part of the path.
std::string TreeRefResolver::PathOf(const GameObject* object) const {
    std::vector<std::string> segments;
    for (const GameObject* node = object; node; node = node->parent()) {
        const bool isRoot = std::find(roots_.begin(), roots_.end(), node) != roots_.end();
        if (isRoot && anchored_) break;
        // An object without a parent is numbered among the roots of its scene, so it must belong
        // to one.
        const auto& siblings = node->parent() ? node->parent()->children() : node->scene()->roots();
        segments.push_back(SegmentOf(node, siblings));
        if (isRoot) {
            std::string path;
            // The segments were gathered leaf first, so they are joined backwards: "Button", "Row"
            // becomes "Row/Button".
            for (auto it = segments.rbegin(); it != segments.rend(); ++it) path += (path.empty() ? "" : "/") + *it;
            return path;
        }
    }
    // With scene roots, a climb that met one of them has returned already, so getting here means
    // the object is in none of the trees.
    if (!anchored_) return kOutside;
    // Reached the top: inside only if the anchor was on the way.
    for (const GameObject* node = object; node; node = node->parent())
        if (node == roots_.front()) {
            std::string path;
            for (auto it = segments.rbegin(); it != segments.rend(); ++it) path += (path.empty() ? "" : "/") + *it;
            return path;
        }
    return kOutside;
}

// Follows a path down from the anchor, or from the root that the first segment names. Gives null
// as soon as a segment has no match.
GameObject* TreeRefResolver::FindPath(std::string_view path) const {
    const GameObject* node = anchored_ ? roots_.front() : nullptr;
    // Makes the loop run at least once with scene roots, so an empty path is looked up as a root's
    // name. With an anchor the loop is skipped and the anchor is returned.
    bool first = !anchored_;
    while (!path.empty() || first) {
        const size_t slash = path.find('/');
        const std::string_view segment = path.substr(0, slash);
        if (first) {
            node = nullptr;
            for (GameObject* root : roots_)
                if (root && (root->name() == segment)) {
                    node = root;
                    break;
                }
            first = false;
        } else {
            node = node ? ChildBySegment(node->children(), segment) : nullptr;
        }
        if (!node) return nullptr;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return const_cast<GameObject*>(node);
}

// Tries the forms in order: null for no target, an asset name, then a path with the component's
// type if the target is a component. An object that is no asset, component or GameObject is also
// written as null.
Json TreeRefResolver::Encode(const Object* target) const {
    if (!target) return nullptr;
    if (assetNamer_) {
        // Comes before any path, so a target the namer knows is written by asset name even when it
        // also sits in the tree.
        if (std::string name = assetNamer_(target); !name.empty()) return Json{{"asset", name}};
    }
    const auto* component = dynamic_cast<const Component*>(target);
    const GameObject* object = component ? component->gameObject() : dynamic_cast<const GameObject*>(target);
    if (!object) return nullptr;
    Json out = Json::object();
    const std::string path = PathOf(object);
    if (path == kOutside) out["scenePath"] = object->Path();
    else out["path"] = path;
    if (component) out["component"] = std::string(component->TypeName());
    return out;
}

// Looks for "asset", then "path", then "scenePath", and uses the first that holds a string. A key
// with a value of another kind is passed over as if it were absent.
Object* TreeRefResolver::Decode(const Json& json, const RefTarget& target, std::string& error) const {
    if (!json.is_object()) {
        error = "a reference must be an object such as {\"path\": \"Child\"}";
        return nullptr;
    }
    if (auto asset = json.find("asset"); asset != json.end() && asset->is_string()) {
        Object* found = assetLookup_ ? assetLookup_(asset->get<std::string>(), target) : nullptr;
        // For a disabled asset error is not written, so the caller must pass it in empty to tell
        // this null from a failure.
        if (!found && !IsDisabledAsset(asset->get<std::string>()))
            error = "no asset \"" + asset->get<std::string>() + "\" of type " + std::string(target.typeName);
        return found;
    }
    GameObject* object = nullptr;
    std::string shown;
    if (auto path = json.find("path"); path != json.end() && path->is_string()) {
        shown = path->get<std::string>();
        object = FindPath(shown);
    } else if (auto scenePath = json.find("scenePath"); scenePath != json.end() && scenePath->is_string()) {
        shown = scenePath->get<std::string>();
        object = GameObject::Find(shown);
    } else {
        error = "a reference needs \"path\", \"scenePath\" or \"asset\"";
        return nullptr;
    }
    if (!object) {
        error = "no object at \"" + shown + "\"";
        return nullptr;
    }
    Object* picked = nullptr;
    if (auto type = json.find("component"); type != json.end() && type->is_string()) {
        for (auto& component : object->components())
            if (component->TypeName() == type->get<std::string>() && target.accepts(component.get())) {
                picked = component.get();
                break;
            }
    } else {
        // With no "component" given, the field's own type decides which object is taken from the
        // GameObject.
        picked = target.pick(object);
    }
    if (!picked) error = "\"" + shown + "\" has no " + std::string(target.typeName);
    return picked;
}

GameObject* TreeBuilder::Build(const Json& node, Transform* parent, std::string& error) {
    // Several trees may be built before one ReadFields. A failed build cuts the queue back to this
    // size, dropping its own entries, whose objects are destroyed, and keeping those of earlier
    // builds.
    const size_t pendingBefore = pendingFields_.size();
    GameObject* root = BuildNode(node, parent, error);
    if (!root) pendingFields_.resize(pendingBefore);
    return root;
}

// Works in a fixed order: create the object, set its own keys, add components, build children,
// queue "set", then set the active state. Once the object exists, a failure destroys it before
// returning null, so a parent call has only its own object to remove.
GameObject* TreeBuilder::BuildNode(const Json& node, Transform* parent, std::string& error) {
    if (!node.is_object()) {
        error = "an object node must be a JSON object";
        return nullptr;
    }
    GameObject* object = nullptr;
    if (auto prefab = node.find("prefab"); prefab != node.end()) {
        if (!prefab->is_string() || !prefabs_) {
            error = "\"prefab\" must name a prefab asset";
            return nullptr;
        }
        object = prefabs_(prefab->get<std::string>(), error);
        if (!object) return nullptr;
        if (parent) object->transform()->SetParent(parent, false);
    } else {
        std::string name = "GameObject";
        // Read before the object is created, so a bad name returns with nothing to destroy.
        if (!ReadOptional(node, "name", name, error)) return nullptr;
        object = parent ? GameObject::Create(name, parent) : GameObject::CreateInScene(name, World::TemplateStore());
    }
    // The message is put together before the object is destroyed, because it uses the object's
    // name. Usable only once object is set.
    auto fail = [&](const std::string& why) -> GameObject* {
        error = "\"" + object->name() + "\": " + why;
        Object::DestroyImmediate(object);
        return nullptr;
    };

    // The present values serve as defaults, so a key left out keeps what the prefab had. The name
    // is read again here because a prefab node has not read it yet.
    std::string name = object->name(), tag = object->tag();
    int layer = object->layer();
    bool active = object->activeSelf();
    Transform* transform = object->transform();
    glm::vec3 position = transform->localPosition(), euler = transform->localEulerAngles(), scale = transform->localScale();
    std::string why;
    if (!ReadOptional(node, "name", name, why) || !ReadOptional(node, "tag", tag, why) || !ReadOptional(node, "layer", layer, why)
        || !ReadOptional(node, "active", active, why) || !ReadOptional(node, "position", position, why)
        || !ReadOptional(node, "rotation", euler, why) || !ReadOptional(node, "scale", scale, why))
        return fail(why);
    // Stands before the setters, together with the reads above, so no value is applied from a node
    // that fails here.
    if (layer < 0 || layer > 31) return fail("layer must be between 0 and 31");
    object->SetName(name);
    object->SetTag(tag);
    object->SetLayer(layer);
    transform->SetLocalPosition(position);
    if (node.contains("rotation")) transform->SetLocalEulerAngles(euler);
    transform->SetLocalScale(scale);

    if (auto components = node.find("components"); components != node.end()) {
        if (!components->is_array()) return fail("\"components\" must be an array");
        for (const Json& entry : *components) {
            if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string())
                return fail("each component needs a \"type\"");
            const std::string typeName = entry["type"].get<std::string>();
            // A registered type without createComponent is refused like an unknown one, as there
            // is no way to make it here.
            const TypeInfo* type = TypeRegistry::Find(typeName);
            if (!type || !type->createComponent) return fail("unknown component type \"" + typeName + "\"");
            Component* component = object->AddComponent(type->createComponent(), type->name);
            bool enabled = true;
            // Applied during the build rather than with the fields; ReadFields removes the key
            // from what it reads.
            if (!ReadOptional(entry, "enabled", enabled, why)) return fail(why);
            component->SetEnabled(enabled);
            // The node outlives the build: the caller holds it until ReadFields.
            pendingFields_.push_back({Ref<Component>(component), &entry, {}});
        }
    }
    if (auto children = node.find("children"); children != node.end()) {
        if (!children->is_array()) return fail("\"children\" must be an array");
        for (const Json& child : *children)
            if (!BuildNode(child, transform, error)) {
                // Each level puts its own name in front on the way up, so a failure in Button
                // below Row reads "Row"/"Button": followed by the reason.
                error = "\"" + object->name() + "\"/" + error;
                Object::DestroyImmediate(object);
                return nullptr;
            }
    }
    // Comes after the node's own components and children, so paths and keys in "set" can reach
    // those too, and their queued fields are read before these overrides.
    if (auto set = node.find("set"); set != node.end()) {
        auto prefab = node.find("prefab");
        if (prefab == node.end()) return fail("\"set\" belongs to a {\"prefab\": ...} node");
        // The name is known to be a string here, as a prefab node of any other kind was refused at
        // the start.
        if (!QueueOverrides(*set, object, prefab->get<std::string>(), why)) return fail(why);
    }
    // Last: an inactive node's children were built under an active parent first.
    object->SetActive(active);
    return object;
}

// "set": {"Path/Below": {"Type": {field: value}, "active": false}, ".": {...}}. Values are
// read with the other fields, after the prefab's own, and by the resolver of the tree that
// places the prefab.
bool TreeBuilder::QueueOverrides(const Json& set, GameObject* root, const std::string& prefab, std::string& why) {
    // Object keys and "enabled" take effect at once, while component fields wait in the queue. A
    // failure midway does not undo what was applied; BuildNode then destroys the object and Build
    // drops the queued entries.
    if (!set.is_object()) {
        why = "\"set\" must map paths to overrides";
        return false;
    }
    for (const auto& [path, overrides] : set.items()) {
        // Kept with each queued entry, so an error found later in ReadFields can still name the
        // prefab and path it came from.
        const std::string where = "prefab \"" + prefab + "\" set \"" + path + "\"";
        GameObject* target = ObjectAtPath(root, path);
        if (!target) {
            why = where + ": no object at that path";
            return false;
        }
        if (!overrides.is_object()) {
            why = where + ": overrides must be an object";
            return false;
        }
        if (!ApplyObjectKeys(overrides, target, why)) {
            why = where + ": " + why;
            return false;
        }
        for (const auto& [key, value] : overrides.items()) {
            // These were applied by ApplyObjectKeys above; without the skip they would be looked
            // up as component types and fail.
            if (IsObjectKey(key)) continue;
            Component* component = ComponentByKey(target, key);
            if (!component) {
                why = where + ": no component \"" + key + "\"";
                return false;
            }
            if (!value.is_object()) {
                why = where + ": \"" + key + "\" must map fields to values";
                return false;
            }
            if (auto enabled = value.find("enabled"); enabled != value.end()) {
                if (!enabled->is_boolean()) {
                    why = where + ": \"" + key + ".enabled\" must be true or false";
                    return false;
                }
                component->SetEnabled(enabled->get<bool>());
            }
            pendingFields_.push_back({Ref<Component>(component), &value, where});
        }
    }
    return true;
}

bool TreeBuilder::ReadFields(const RefResolver& refs, std::string& error) {
    // In build order, so a prefab's own values are read before the overrides of the node that places it.
    for (auto& pending : pendingFields_) {
        // Skips an entry whose reference has become empty since the build.
        if (!pending.component) continue;
        // "type" and "enabled" were used up by the build and are not passed on as fields. They are
        // taken from a copy, so the caller's JSON stays unchanged.
        Json fields = *pending.fields;
        fields.erase("type");
        fields.erase("enabled");
        CodecContext context{&refs, {}};
        if (!ReadComponentFields(*pending.component, fields, context)) {
            error = pending.where.empty() ? "\"" + pending.component->gameObject()->Path() + "\": " + context.error
                                          : pending.where + ": " + context.error;
            // Cleared on failure too, so no pointer into the caller's JSON remains. The built
            // objects are not destroyed here and may be partly filled.
            pendingFields_.clear();
            return false;
        }
    }
    pendingFields_.clear();
    return true;
}

namespace {

// A dump is read by people and compared as text: -0 is written as 0.
void ZeroSignedZeros(Json& node) {
    if (node.is_number_float()) {
        // -0.0 compares equal to 0.0, so both are replaced by a plain 0.0. Integers never get
        // here.
        if (node.get<double>() == 0.0) node = 0.0;
    } else if (node.is_structured()) {
        for (Json& child : node) ZeroSignedZeros(child);
    }
}

} // namespace

Json DumpTree(const GameObject* root) {
    // Anchored at root, so references inside the tree become relative paths and others scene
    // paths. No asset hooks are set, so no asset names appear.
    auto refs = TreeRefResolver::ForPrefab(const_cast<GameObject*>(root));
    // A std::function rather than a plain lambda variable, so that the body can call itself for
    // the children.
    std::function<Json(const GameObject*)> dump = [&](const GameObject* object) {
        Json node = Json::object();
        node["name"] = object->name();
        node["active"] = object->activeSelf();
        node["tag"] = object->tag();
        node["layer"] = object->layer();
        CodecContext context{&refs, {}};
        const Transform* transform = object->transform();
        node["position"] = FieldCodec<glm::vec3>::Write(transform->localPosition(), context);
        node["rotation"] = FieldCodec<glm::vec3>::Write(transform->localEulerAngles(), context);
        node["scale"] = FieldCodec<glm::vec3>::Write(transform->localScale(), context);
        Json components = Json::array();
        for (auto& component : object->components()) {
            // The transform's values are already on the node as position, rotation and scale.
            if (component.get() == transform) continue;
            Json entry = Json::object();
            entry["type"] = std::string(component->TypeName());
            entry["enabled"] = component->enabled();
            // Kept in a variable because items() only refers to its Json, and a temporary would be
            // gone while the loop runs.
            const Json fields = WriteComponentFields(*component, context, true);
            for (auto& [name, value] : fields.items()) entry[name] = value;
            components.push_back(std::move(entry));
        }
        node["components"] = std::move(components);
        Json children = Json::array();
        for (auto& child : object->children()) children.push_back(dump(child.get()));
        node["children"] = std::move(children);
        return node;
    };
    Json tree = dump(root);
    // One pass over the finished tree reaches the vectors and every component field alike.
    ZeroSignedZeros(tree);
    return tree;
}

} // namespace Engine
