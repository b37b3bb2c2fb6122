/*
 * Finds where rays and moving boxes first touch spheres and oriented boxes, and tests spheres for
 * overlap. The public overloads pick the routine for the shape held in the variant; ray against
 * box and box against sphere both start from ClipLineToBox, while box against box sweeps
 * separating axes. Directions must be unit length, since results are distances along them, and box
 * axes must be orthonormal, since their transpose serves as the inverse. A cast that starts inside
 * its target reports no contact.
 */
#include "engine/physics/ShapeQueries.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/matrix.hpp>
#include <limits>

namespace Engine {

namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();
// Below this a direction component counts as parallel to a slab.
constexpr float kParallelEpsilon = 1e-8f;

// Measured from the point of closest approach, which keeps far-off rays precise.
std::optional<ShapeContact> CastRayAtSphere(const Ray& ray, const WorldSphere& sphere) {
    const glm::vec3 offset = ray.origin - sphere.centre;
    const float radiusSquared = sphere.radius * sphere.radius;
    // Strictly inside counts as a miss; a start exactly on the surface can still hit, at distance
    // 0.
    if (glm::dot(offset, offset) < radiusSquared) return std::nullopt;
    const float closestDistance = -glm::dot(offset, ray.direction);
    // The start is outside, so a centre behind it means the ray only moves away.
    if (closestDistance < 0.0f) return std::nullopt;
    const glm::vec3 closest = offset + ray.direction * closestDistance;
    const float missSquared = glm::dot(closest, closest);
    if (missSquared > radiusSquared) return std::nullopt;
    // Half the chord is taken off the closest approach. With radius 1, closest approach at 5 and a
    // miss of 0.6, the half chord is 0.8 and the hit lies at 4.2. Rounding could push a start on
    // the surface slightly below 0, hence the max.
    const float distance = std::max(0.0f, closestDistance - std::sqrt(radiusSquared - missSquared));
    const glm::vec3 point = ray.GetPoint(distance);
    // A sphere of radius 0 has no surface direction to divide out, so the normal faces back along
    // the ray.
    const glm::vec3 normal = sphere.radius > 0.0f ? (point - sphere.centre) / sphere.radius : -ray.direction;
    return ShapeContact{distance, point, normal};
}

std::optional<ShapeContact> CastRayAtBox(const Ray& ray, const WorldBox& box) {
    // In the box's own frame the box is axis-aligned. A rotation keeps lengths, so distances found
    // there hold in the world.
    const glm::mat3 toLocal = glm::transpose(box.axes);
    const glm::vec3 origin = toLocal * (ray.origin - box.centre);
    const glm::vec3 direction = toLocal * ray.direction;
    const glm::vec3& half = box.halfExtents;
    if (std::abs(origin.x) < half.x && std::abs(origin.y) < half.y && std::abs(origin.z) < half.z)
        return std::nullopt;
    const auto span = ClipLineToBox(origin, direction, Aabb{-half, half});
    if (!span || span->exit < 0.0f || span->enterAxis < 0) return std::nullopt;
    const float distance = std::max(0.0f, span->enter);
    const int axis = span->enterAxis;
    // The face entered looks against the ray: moving towards +x in the box's frame, it comes in
    // through the -x face.
    const glm::vec3 normal = box.axes[axis] * (direction[axis] > 0.0f ? -1.0f : 1.0f);
    return ShapeContact{distance, ray.GetPoint(distance), normal};
}

// Separating-axis sweep: on each candidate axis the projections overlap during one
// interval of time; the boxes touch during the intersection of all of them.
std::optional<ShapeContact> CastBoxAtBox(const WorldBox& moving, const glm::vec3& direction,
                                         const WorldBox& target) {
    // Room for 3 face axes of each box and 9 cross products of their edges.
    std::array<glm::vec3, 15> axes;
    int axisCount = 0;
    for (int i = 0; i < 3; ++i)
        axes[axisCount++] = moving.axes[i];
    for (int j = 0; j < 3; ++j)
        axes[axisCount++] = target.axes[j];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            const glm::vec3 edgeAxis = glm::cross(moving.axes[i], target.axes[j]);
            const float lengthSquared = glm::dot(edgeAxis, edgeAxis);
            // Near-parallel edges are covered by the face axes.
            if (lengthSquared > 1e-6f) axes[axisCount++] = edgeAxis / std::sqrt(lengthSquared);
        }

    const glm::vec3 offset = target.centre - moving.centre;
    float enter = -kInfinity;
    float exit = kInfinity;
    glm::vec3 normal = -direction;
    for (int k = 0; k < axisCount; ++k) {
        const glm::vec3& axis = axes[k];
        // Half the width of both projections together: the boxes overlap on this axis while their
        // centres are no further apart than this.
        float reach = 0.0f;
        for (int i = 0; i < 3; ++i) {
            reach += moving.halfExtents[i] * std::abs(glm::dot(moving.axes[i], axis));
            reach += target.halfExtents[i] * std::abs(glm::dot(target.axes[i], axis));
        }
        const float separation = glm::dot(offset, axis);
        const float closing = glm::dot(direction, axis);
        // The sweep doesn't change the separation on this axis, so a gap here lasts for the whole
        // path.
        if (std::abs(closing) < kParallelEpsilon) {
            if (std::abs(separation) > reach) return std::nullopt;
            continue;
        }
        // Two boxes of half size 1 with centres 5 apart along the motion have reach 2, so they
        // overlap on that axis from distance 3 to 7.
        float first = (separation - reach) / closing;
        float last = (separation + reach) / closing;
        if (first > last) std::swap(first, last);
        // The last axis to start overlapping is the one that brings contact, so it gives the
        // normal, turned from the target towards the moving box. On a tie the earlier axis stays,
        // which puts face axes before edge axes.
        if (first > enter) {
            enter = first;
            normal = separation > 0.0f ? -axis : axis;
        }
        exit = std::min(exit, last);
        if (enter > exit) return std::nullopt;
    }
    if (enter < 0.0f) return std::nullopt; // overlapping at the start, or only behind it

    // The moving box's corner, edge or face nearest the target, brought onto the target.
    const glm::vec3 centre = moving.centre + direction * enter;
    glm::vec3 support = centre;
    for (int i = 0; i < 3; ++i) {
        const float facing = -glm::dot(moving.axes[i], normal);
        // An axis square to the normal has no nearer side. Leaving it out puts the support in the
        // middle of the touching edge or face.
        if (std::abs(facing) > 1e-4f)
            support += moving.axes[i] * (moving.halfExtents[i] * (facing > 0 ? 1.0f : -1.0f));
    }
    return ShapeContact{enter, ClosestPointOnBox(target, support), normal};
}

// Distance from point to the box [-half, half].
float DistanceToLocalBox(const glm::vec3& point, const glm::vec3& half) {
    // Gives 0 anywhere inside, so it can't tell how deep a point lies.
    return glm::length(glm::max(glm::abs(point) - half, glm::vec3(0.0f)));
}

// Golden-section search for the minimum of a convex f on [low, high].
template <class F> float MinimiseConvex(const F& f, float low, float high, float tolerance) {
    constexpr float kGolden = 0.618034f;
    // Each step keeps about 62% of the interval. The step limit ends the search when the tolerance
    // is finer than floats can resolve at that distance.
    for (int step = 0; step < 64 && high - low > tolerance; ++step) {
        const float a = high - kGolden * (high - low);
        const float b = low + kGolden * (high - low);
        if (f(a) < f(b))
            high = b;
        else
            low = a;
    }
    return 0.5f * (low + high);
}

// Bisection for the root of f between outside (f > 0) and inside (f <= 0).
template <class F> float FirstRoot(const F& f, float outside, float inside) {
    for (int step = 0; step < 48; ++step) {
        const float middle = 0.5f * (outside + inside);
        if (f(middle) > 0.0f)
            outside = middle;
        else
            inside = middle;
    }
    // The inside end is returned so that a grazing path, whose minimum is within tolerance but
    // above 0, settles on that minimum.
    return inside;
}

// The moving box against a sphere is the sphere's centre moving the other way against the
// box rounded by the radius. How far the centre lies outside that rounded box is convex
// along the path, so its first root is found by bracketing the minimum and bisecting.
std::optional<ShapeContact> CastBoxAtSphere(const WorldBox& moving, const glm::vec3& direction,
                                            const WorldSphere& target) {
    const glm::mat3 toLocal = glm::transpose(moving.axes);
    const glm::vec3 start = toLocal * (target.centre - moving.centre);
    const glm::vec3 path = -(toLocal * direction);
    const glm::vec3& half = moving.halfExtents;
    const float radius = target.radius;
    auto gap = [&](float t) { return DistanceToLocalBox(start + path * t, half) - radius; };
    // Overlapping at the start is passed through; just touching is not.
    if (gap(0.0f) < 0.0f) return std::nullopt;

    // The box grown by the radius on each side encloses the rounded box, so entering it never
    // comes later than the true contact.
    const auto span = ClipLineToBox(start, path, Aabb{-half - radius, half + radius});
    if (!span || span->exit < 0.0f) return std::nullopt;
    const float tolerance = 1e-6f * (1.0f + radius + glm::length(half));
    // On a flat face this is already the answer. Take half size 1, radius 0.5 and a centre 5
    // ahead: level with the box, contact is at 3.5. Offset sideways by 1.3, the centre is still
    // 0.08 short of the rounded edge at 3.5, and the search below moves contact to 3.6.
    float distance = std::max(0.0f, span->enter);
    if (gap(distance) > tolerance) { // the path meets a rounded edge or corner, if anything
        const float deepest = MinimiseConvex(gap, distance, span->exit, tolerance);
        // Even at its nearest the path stays outside the rounded edge or corner: it crossed only
        // the grown box's empty corner.
        if (gap(deepest) > tolerance) return std::nullopt;
        distance = FirstRoot(gap, distance, deepest);
    }
    const WorldBox moved{moving.centre + direction * distance, moving.axes, moving.halfExtents};
    const glm::vec3 touch = ClosestPointOnBox(moved, target.centre);
    const glm::vec3 outward = touch - target.centre;
    const float length = glm::length(outward);
    // When the touch point falls on the sphere's centre, as with radius 0, there is no outward
    // direction to normalise.
    const glm::vec3 normal = length > 1e-6f ? outward / length : -direction;
    return ShapeContact{distance, target.centre + normal * radius, normal};
}

} // namespace

// Clips the whole line, not a ray: enter and exit may be negative, and callers reject an exit
// behind the start. enterAxis stays -1 if the line is parallel to all three slabs.
std::optional<LineSpan> ClipLineToBox(const glm::vec3& origin, const glm::vec3& direction, const Aabb& box) {
    LineSpan span{-kInfinity, kInfinity, -1};
    for (int axis = 0; axis < 3; ++axis) {
        if (std::abs(direction[axis]) < kParallelEpsilon) {
            if (origin[axis] < box.min[axis] || origin[axis] > box.max[axis]) return std::nullopt;
            continue;
        }
        float near = (box.min[axis] - origin[axis]) / direction[axis];
        float far = (box.max[axis] - origin[axis]) / direction[axis];
        // Travelling towards the negative side meets the max face first: from 5 towards -x, a slab
        // from -1 to 1 gives 6 and 4, swapped to 4 and 6.
        if (near > far) std::swap(near, far);
        // The line is inside the box only once it is inside all slabs, so the latest entry and the
        // earliest exit count.
        if (near > span.enter) {
            span.enter = near;
            span.enterAxis = axis;
        }
        span.exit = std::min(span.exit, far);
        if (span.enter > span.exit) return std::nullopt;
    }
    return span;
}

glm::vec3 ClosestPointOnBox(const WorldBox& box, const glm::vec3& point) {
    const glm::vec3 local = glm::transpose(box.axes) * (point - box.centre);
    // A point already inside is not clamped and comes back as itself, which makes its distance to
    // the box 0.
    return box.centre + box.axes * glm::clamp(local, -box.halfExtents, box.halfExtents);
}

bool SphereOverlaps(const WorldSphere& sphere, const WorldSphere& other) {
    const glm::vec3 offset = other.centre - sphere.centre;
    const float reach = sphere.radius + other.radius;
    // Touching counts as overlap: radii 1 and 2 with centres 3 apart give 9 <= 9.
    return glm::dot(offset, offset) <= reach * reach;
}

bool SphereOverlaps(const WorldSphere& sphere, const Aabb& box) {
    const glm::vec3 offset = glm::clamp(sphere.centre, box.min, box.max) - sphere.centre;
    return glm::dot(offset, offset) <= sphere.radius * sphere.radius;
}

bool SphereOverlaps(const WorldSphere& sphere, const WorldShape& shape) {
    if (const auto* other = std::get_if<WorldSphere>(&shape)) return SphereOverlaps(sphere, *other);
    // Whatever is not a sphere must be a box; std::get throws for any other kind, here and in the
    // casts below.
    const glm::vec3 offset = ClosestPointOnBox(std::get<WorldBox>(shape), sphere.centre) - sphere.centre;
    return glm::dot(offset, offset) <= sphere.radius * sphere.radius;
}

// Lets a caller that already holds a plain sphere skip the variant; both overloads end in the same
// routine, so the contact is the same.
std::optional<ShapeContact> CastRay(const Ray& ray, const WorldSphere& sphere) {
    return CastRayAtSphere(ray, sphere);
}

std::optional<ShapeContact> CastRay(const Ray& ray, const WorldShape& shape) {
    if (const auto* sphere = std::get_if<WorldSphere>(&shape)) return CastRayAtSphere(ray, *sphere);
    return CastRayAtBox(ray, std::get<WorldBox>(shape));
}

std::optional<ShapeContact> CastBox(const WorldBox& box, const glm::vec3& direction, const WorldSphere& sphere) {
    return CastBoxAtSphere(box, direction, sphere);
}

std::optional<ShapeContact> CastBox(const WorldBox& box, const glm::vec3& direction,
                                    const WorldShape& shape) {
    if (const auto* sphere = std::get_if<WorldSphere>(&shape))
        return CastBoxAtSphere(box, direction, *sphere);
    // Both routines return the normal outward from the target, not from the moving box.
    return CastBoxAtBox(box, direction, std::get<WorldBox>(shape));
}

} // namespace Engine
