#pragma once
#include "engine/reflect/Json.h"

#include <functional>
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
class RefResolver {
public:
    virtual ~RefResolver() = default;
    virtual Json Encode(const Object* target) const = 0;
    // Null with error set when the JSON names nothing that fits.
    virtual Object* Decode(const Json& json, const RefTarget& target, std::string& error) const = 0;
};

} // namespace Engine
