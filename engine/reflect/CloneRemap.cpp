/*
 * Finds an object's copy by binary search over pairs ordered by the original's address. Seal must
 * therefore run after the last Add and before the first lookup. Encode writes the original's own
 * handle, and the switch to the copy happens in Decode.
 */
#include "engine/reflect/CloneRemap.h"

#include "engine/core/Object.h"

#include <algorithm>

namespace Engine {
namespace {
bool OriginalBefore(const std::pair<const Object*, Object*>& entry, const Object* original) {
    return entry.first < original;
}
} // namespace

void CloneRemap::Seal() {
    std::sort(copies_.begin(), copies_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
}

Object* CloneRemap::CopyOf(Object* original) const {
    auto found = std::lower_bound(copies_.begin(), copies_.end(), original, OriginalBefore);
    return found != copies_.end() && found->first == original ? found->second : original;
}

// Needs a non-null target; the Ref codec writes empty references as null without coming here.
Json CloneRemap::Encode(const Object* target) const {
    const auto handle = target->GetHandle();
    return Json::array({handle.index, handle.generation});
}

// If A with handle [7, 2] was cloned to B, [7, 2] resolves to A, becomes B, and B is what the
// target must accept. Malformed JSON and handles that resolve to nothing end in the same error.
Object* CloneRemap::Decode(const Json& json, const RefTarget& target, std::string& error) const {
    Object* result = nullptr;
    if (json.is_array() && json.size() == 2 && json[0].is_number_unsigned() && json[1].is_number_unsigned())
        result = ObjectRegistry::Resolve({json[0].get<uint32_t>(), json[1].get<uint32_t>()});
    if (result) result = CopyOf(result);
    if (!result || !target.accepts(result)) {
        error = "reference does not fit a " + std::string(target.typeName);
        return nullptr;
    }
    return result;
}

} // namespace Engine
