#pragma once
#include "engine/reflect/Json.h"

#include <functional>
#include <set>
#include <string>
#include <string_view>

namespace Engine {

class GameObject;
class Object;

// What a reference field accepts: a GameObject, or a component picked from one.
struct RefTarget {
    std::string_view typeName;                      // for messages
    std::function<Object*(GameObject*)> pick;       // the wanted object on a GameObject
    std::function<bool(const Object*)> accepts;     // true when an object fits the field
};

// Turns references into JSON and back. Each use (cloning, prefab loading, dumping)
// supplies its own: a clone remaps into the copy, a prefab names paths in its tree.
// Configuration assets that exist but failed to load: a reference to one reads as empty (what
// it configures is off, as its load error said) instead of failing the object that holds it.
inline std::set<std::string, std::less<>>& DisabledAssets() {
    static std::set<std::string, std::less<>> disabled;
    return disabled;
}
inline void DisableAsset(std::string path) { DisabledAssets().insert(std::move(path)); }
inline bool IsDisabledAsset(std::string_view path) { return DisabledAssets().contains(path); }

class RefResolver {
public:
    virtual ~RefResolver() = default;
    virtual Json Encode(const Object* target) const = 0;
    // Null with error set when the JSON names nothing that fits; null with error empty for a
    // disabled asset, which the field then holds as empty.
    virtual Object* Decode(const Json& json, const RefTarget& target, std::string& error) const = 0;
};

} // namespace Engine
