#pragma once
#include "engine/reflect/RefResolver.h"

#include <utility>
#include <vector>

namespace Engine {

// Where a clone put each object of the original: filled while the copy is built, sealed,
// then asked by every reference the copy's fields hold. Objects outside the original map to
// themselves. As a resolver it writes references by handle and reads them back remapped.
class CloneRemap final : public RefResolver {
public:
    void Clear() { copies_.clear(); }
    void Add(const Object* original, Object* copy) { copies_.emplace_back(original, copy); }
    // Sorts what was added, for lookups.
    void Seal();
    Object* CopyOf(Object* original) const;

    Json Encode(const Object* target) const override;
    Object* Decode(const Json& json, const RefTarget& target, std::string& error) const override;

private:
    std::vector<std::pair<const Object*, Object*>> copies_;
};

} // namespace Engine
