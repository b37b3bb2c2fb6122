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

using Item = SpatialHash::Item;

// Colliders an overlap found, with their instance ids for ordering; kept so that queries
// allocate nothing once warm.
std::vector<std::pair<uint64_t, Collider*>>& OverlapBuffer() {
    static auto* overlaps = new std::vector<std::pair<uint64_t, Collider*>>();
    return *overlaps;
}

// Runs test on the item's shape: the sphere the grid holds when it is the shape, else the
// shape as the registry keeps it.
template <class Test> auto OnShapeOf(const Item& item, Test&& test) {
    return item.exact ? test(item.sphere) : test(ColliderRegistry::ShapeAt(item.id));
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

// Offers test every collider item that a shape of the given reach (half size of its
// bounds) could touch while moving from origin along direction, nearest cells first. The
// walk goes a cell length at a time and stops once it is past stopDistance(), the best
// hit so far. An item near two steps may be offered twice.
template <class Test, class StopDistance>
void SweepCandidates(const glm::vec3& origin, const glm::vec3& direction, const glm::vec3& reach,
                     float maxDistance, LayerMask mask, Test&& test, StopDistance&& stopDistance) {
    const SpatialHash& hash = ColliderRegistry::Hash();
    hash.ForEachOversize(mask.value, test);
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
    for (int index = 0;; ++index) {
        const float from = step * static_cast<float>(index);
        if (from > length || enter + from > stopDistance()) break;
        const glm::vec3 a = start + direction * from;
        const glm::vec3 b = start + direction * std::min(from + step, length);
        const Aabb region{glm::min(a, b) - reach, glm::max(a, b) + reach};
        hash.ForEachNear(region, mask.value, [&](const Item& item) {
            if (SphereOverlaps(item.sphere, region)) test(item);
        });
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
        [&](const Item& item) {
            const std::optional<ShapeContact> contact = OnShapeOf(item, castShape);
            if (!contact || contact->distance > maxDistance) return;
            const RaycastHit candidate{item.owner.collider, contact->point, contact->normal, contact->distance};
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
    const SpatialHash& hash = ColliderRegistry::Hash();
    const WorldSphere query{centre, radius};
    auto& overlaps = OverlapBuffer();
    overlaps.clear();
    auto test = [&](const Item& item) {
        if (!SphereOverlaps(query, item.sphere)) return;
        if (!item.exact && !SphereOverlaps(query, ColliderRegistry::ShapeAt(item.id))) return;
        overlaps.emplace_back(item.owner.instanceId, item.owner.collider);
    };
    hash.ForEachOversize(mask.value, test);
    hash.ForEachNear(Aabb{centre - glm::vec3(radius), centre + glm::vec3(radius)}, mask.value, test);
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
        [&](const auto& shape) { return CastRay(unitRay, shape); }, hit);
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, LayerMask mask) {
    std::vector<RaycastHit> hits;
    const auto direction = UnitDirection(ray.direction, "RaycastAll");
    if (!direction || !(maxDistance >= 0.0f)) return hits;
    ColliderRegistry::Sync();
    const Ray unitRay{ray.origin, *direction};
    SweepCandidates(
        unitRay.origin, unitRay.direction, glm::vec3(0.0f), maxDistance, mask,
        [&](const Item& item) {
            const std::optional<ShapeContact> contact =
                OnShapeOf(item, [&](const auto& shape) { return CastRay(unitRay, shape); });
            if (contact && contact->distance <= maxDistance)
                hits.push_back({item.owner.collider, contact->point, contact->normal, contact->distance});
        },
        [] { return kInfinity; });
    // A collider offered by two steps gave the same contact twice; sorted, the two sit together.
    std::sort(hits.begin(), hits.end(), Precedes);
    hits.erase(std::unique(hits.begin(), hits.end(),
                           [](const RaycastHit& a, const RaycastHit& b) { return a.collider == b.collider; }),
               hits.end());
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
        [&](const auto& shape) { return CastBox(box, *unitDirection, shape); }, hit);
}

namespace {

GameObject* PickAndSend(const Ray& ray, LayerMask mask, void (Behaviour::*hook)()) {
    RaycastHit hit;
    if (!Physics::Raycast(ray, hit, Physics::kInfinity, mask)) return nullptr;
    GameObject* object = hit.collider->gameObject();
    const Ref<GameObject> picked(object);
    // Handlers may disable, add or destroy components: walk a copy and re-check each.
    std::vector<Ref<Behaviour>> receivers;
    for (auto& component : object->components())
        if (auto* behaviour = dynamic_cast<Behaviour*>(component.get())) receivers.push_back(behaviour);
    for (const Ref<Behaviour>& receiver : receivers)
        if (receiver && receiver->isActiveAndEnabled()) (receiver.Get()->*hook)();
    return picked.Get();
}

} // namespace

GameObject* Physics::PickAndSendMouseDown(const Ray& ray, LayerMask mask) {
    return PickAndSend(ray, mask, &Behaviour::OnMouseDown);
}

GameObject* Physics::PickAndSendMouseTap(const Ray& ray, LayerMask mask) {
    return PickAndSend(ray, mask, &Behaviour::OnMouseTap);
}

} // namespace Engine
