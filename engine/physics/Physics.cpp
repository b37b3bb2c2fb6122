#include "engine/physics/Physics.h"

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ColliderRegistry.h"
#include "engine/physics/ShapeQueries.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <utility>

namespace Engine {

namespace {

using Record = ColliderRegistry::Record;

// The layer bits filed beside the shape: 0 while the collider is disabled or inactive.
bool IsQueryable(uint32_t slot, LayerMask mask) {
    return (ColliderRegistry::Hash().LayerBitsOf(slot) & mask.value) != 0;
}

// Grid candidates of one query; kept so that queries allocate nothing once warm.
std::vector<uint32_t>& CandidateBuffer() {
    static auto* candidates = new std::vector<uint32_t>();
    return *candidates;
}

// Colliders an overlap found, with their instance ids for ordering; kept like the candidates.
std::vector<std::pair<uint64_t, Collider*>>& OverlapBuffer() {
    static auto* overlaps = new std::vector<std::pair<uint64_t, Collider*>>();
    return *overlaps;
}

// Nearer first; equal distances by instance id.
bool Precedes(const RaycastHit& a, const RaycastHit& b) {
    if (a.distance != b.distance) return a.distance < b.distance;
    return a.collider->GetInstanceId() < b.collider->GetInstanceId();
}

// Unit direction, or none (reported) for a direction with no length.
std::optional<glm::vec3> UnitDirection(const glm::vec3& direction, const char* query) {
    const float length = glm::length(direction);
    if (!(length > 1e-6f) || !std::isfinite(length)) {
        Log::Warning(std::string("Physics::") + query + ": the direction has no length; nothing is hit");
        return std::nullopt;
    }
    return direction / length;
}

// Offers test every collider slot that a shape of the given reach (half size of its
// bounds) could touch while moving from origin along direction, nearest cells first. The
// walk goes a cell length at a time and stops once it is past stopDistance(), the best
// hit so far.
template <class Test, class StopDistance>
void SweepCandidates(const glm::vec3& origin, const glm::vec3& direction, const glm::vec3& reach,
                     float maxDistance, LayerMask mask, Test&& test, StopDistance&& stopDistance) {
    SpatialHash& hash = ColliderRegistry::Hash();
    hash.BeginQuery();
    for (uint32_t slot : hash.Oversize())
        if (IsQueryable(slot, mask)) test(slot);
    const auto& bounds = hash.GridBounds();
    if (!bounds) return;
    const auto span = ClipLineToBox(origin, direction, Aabb{bounds->min - reach, bounds->max + reach});
    if (!span || span->exit < 0.0f) return;
    // Steps count from where the path enters the grid, so that a far-off start loses no
    // precision; the walk begins a cell early, plus what rounding of a large entry distance may lose.
    const float step = hash.CellSizeUnits();
    const float enter = std::max(0.0f, span->enter - step - 1e-6f * std::abs(span->enter));
    const float length = std::min(span->exit, maxDistance) - enter;
    const glm::vec3 start = origin + direction * enter;
    std::vector<uint32_t>& candidates = CandidateBuffer();
    for (int index = 0;; ++index) {
        const float from = step * static_cast<float>(index);
        if (from > length || enter + from > stopDistance()) break;
        const glm::vec3 a = start + direction * from;
        const glm::vec3 b = start + direction * std::min(from + step, length);
        candidates.clear();
        hash.Collect(Aabb{glm::min(a, b) - reach, glm::max(a, b) + reach}, mask.value, candidates);
        for (uint32_t slot : candidates)
            test(slot);
    }
}

// The nearest contact of a cast, given the cast of one shape.
template <class CastShape>
bool NearestHit(const glm::vec3& origin, const glm::vec3& direction, const glm::vec3& reach,
                float maxDistance, LayerMask mask, CastShape&& castShape, RaycastHit& hit) {
    RaycastHit best;
    best.distance = Physics::kInfinity;
    SweepCandidates(
        origin, direction, reach, maxDistance, mask,
        [&](uint32_t slot) {
            const Record& record = ColliderRegistry::At(slot);
            const std::optional<ShapeContact> contact = castShape(record.shape);
            if (!contact || contact->distance > maxDistance) return;
            const RaycastHit candidate{record.collider, contact->point, contact->normal, contact->distance};
            if (!best.collider || Precedes(candidate, best)) best = candidate;
        },
        [&] { return best.distance; });
    if (!best.collider) return false;
    hit = best;
    return true;
}

} // namespace

std::vector<Collider*> Physics::OverlapSphere(const glm::vec3& centre, float radius, LayerMask mask) {
    std::vector<Collider*> found;
    OverlapSphere(centre, radius, found, mask);
    return found;
}

void Physics::OverlapSphere(const glm::vec3& centre, float radius, std::vector<Collider*>& found, LayerMask mask) {
    found.clear();
    if (!(radius >= 0.0f)) return;
    ColliderRegistry::Sync();
    SpatialHash& hash = ColliderRegistry::Hash();
    const WorldSphere query{centre, radius};
    auto& overlaps = OverlapBuffer();
    overlaps.clear();
    auto test = [&](uint32_t slot) {
        const Record& record = ColliderRegistry::At(slot);
        if (SphereOverlaps(query, record.shape)) overlaps.emplace_back(record.instanceId, record.collider);
    };
    for (uint32_t slot : hash.Oversize())
        if (IsQueryable(slot, mask)) test(slot);
    std::vector<uint32_t>& candidates = CandidateBuffer();
    candidates.clear();
    hash.BeginQuery();
    hash.Collect(Aabb{centre - glm::vec3(radius), centre + glm::vec3(radius)}, mask.value, candidates);
    for (uint32_t slot : candidates)
        test(slot);
    std::sort(overlaps.begin(), overlaps.end());
    for (const auto& [instanceId, collider] : overlaps) found.push_back(collider);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, LayerMask mask) {
    const auto direction = UnitDirection(ray.direction, "Raycast");
    if (!direction || !(maxDistance >= 0.0f)) return false;
    ColliderRegistry::Sync();
    const Ray unitRay{ray.origin, *direction};
    return NearestHit(
        unitRay.origin, unitRay.direction, glm::vec3(0.0f), maxDistance, mask,
        [&](const WorldShape& shape) { return CastRay(unitRay, shape); }, hit);
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, LayerMask mask) {
    std::vector<RaycastHit> hits;
    const auto direction = UnitDirection(ray.direction, "RaycastAll");
    if (!direction || !(maxDistance >= 0.0f)) return hits;
    ColliderRegistry::Sync();
    const Ray unitRay{ray.origin, *direction};
    SweepCandidates(
        unitRay.origin, unitRay.direction, glm::vec3(0.0f), maxDistance, mask,
        [&](uint32_t slot) {
            const Record& record = ColliderRegistry::At(slot);
            const std::optional<ShapeContact> contact = CastRay(unitRay, record.shape);
            if (contact && contact->distance <= maxDistance)
                hits.push_back({record.collider, contact->point, contact->normal, contact->distance});
        },
        [] { return kInfinity; });
    std::sort(hits.begin(), hits.end(), Precedes);
    return hits;
}

bool Physics::BoxCast(const glm::vec3& centre, const glm::vec3& halfExtents, const glm::vec3& direction,
                      RaycastHit& hit, const glm::quat& orientation, float maxDistance, LayerMask mask) {
    const auto unitDirection = UnitDirection(direction, "BoxCast");
    if (!unitDirection || !(maxDistance >= 0.0f)) return false;
    ColliderRegistry::Sync();
    const WorldBox box{centre, glm::mat3_cast(glm::normalize(orientation)), glm::abs(halfExtents)};
    const Aabb bounds = BoundsOf(box);
    return NearestHit(
        centre, *unitDirection, 0.5f * (bounds.max - bounds.min), maxDistance, mask,
        [&](const WorldShape& shape) { return CastBox(box, *unitDirection, shape); }, hit);
}

GameObject* Physics::PickAndSendMouseDown(const Ray& ray, LayerMask mask) {
    RaycastHit hit;
    if (!Raycast(ray, hit, kInfinity, mask)) return nullptr;
    GameObject* object = hit.collider->gameObject();
    const Ref<GameObject> picked(object);
    // Handlers may disable, add or destroy components: walk a copy and re-check each.
    std::vector<Ref<Behaviour>> receivers;
    for (auto& component : object->components())
        if (auto* behaviour = dynamic_cast<Behaviour*>(component.get())) receivers.push_back(behaviour);
    for (const Ref<Behaviour>& receiver : receivers)
        if (receiver && receiver->isActiveAndEnabled()) receiver->OnMouseDown();
    return picked.Get();
}

} // namespace Engine
