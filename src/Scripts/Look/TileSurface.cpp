/*
 * Builds the tile's solid body from flat tops and vertical walls. AddTileSurface lays the hub
 * polygon, if there is a hub, then calls AddWedge for each side, which adds the side's top, the
 * steps to its channel and hub, and its part of the outer skirt. The pieces are separate faces
 * that meet only because they compute their shared corners from the same constants.
 */
#include "src/Scripts/Look/TileSurface.h"

#include "src/Scripts/Look/HexGeometry.h"
#include "src/Scripts/Look/LowPoly.h"
#include "src/Scripts/Look/Palette.h"

#include <array>

namespace Look {

namespace {

constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};
constexpr float kSkirtShade = 0.78f;

glm::vec3 At(const glm::vec3& point, float y) {
    return {point.x, y, point.z};
}

// The colour of the step down into a channel or up onto its bed.
glm::vec4 StepColor(Channel channel) {
    return channel == Channel::Water ? Palette::kBankSand : Palette::Shade(SurfaceColor(channel), 0.8f);
}

// A vertical step along p-q between the surface towards firstSide (at firstY) and the one on
// the other side (at secondY), facing the lower of the two.
void AddStep(Engine::MeshBuilder& builder, const glm::vec3& p, const glm::vec3& q,
             const glm::vec3& towardFirst, float firstY, float secondY, const glm::vec4& color) {
    // AddWall gets the lower height first in both branches. With firstY 0.2 and secondY 0.1 the
    // wall runs from 0.1 to 0.2 and faces away from the first side, over the lower surface.
    if (firstY < secondY)
        AddWall(builder, p, q, firstY, secondY, towardFirst, color);
    else
        AddWall(builder, p, q, secondY, firstY, -towardFirst, color);
}

void AddTop(Engine::MeshBuilder& builder, std::span<const glm::vec3> corners, const glm::vec4& color) {
    AddFace(builder, corners, kUp, color);
}

void AddWedge(Engine::MeshBuilder& builder, const TileLayout& layout, int side) {
    const Channel strip = layout.ChannelOf(side);
    const glm::vec4 ground = layout.GroundColor(side);
    const glm::vec3 outward = SideDirection(side);
    const glm::vec3 tangent = SideTangent(side);
    const float groundY = kGroundY;
    const float hubY = SurfaceY(layout.hub);
    const glm::vec3 outerA = At(CornerDirection(side) * kCornerRadius, groundY);
    const glm::vec3 outerB = At(CornerDirection(side + 1) * kCornerRadius, groundY);
    const glm::vec3 hubA = At(CornerDirection(side) * kHubRadius, groundY);
    const glm::vec3 hubB = At(CornerDirection(side + 1) * kHubRadius, groundY);
    const glm::vec3 center(0.0f, groundY, 0.0f);
    const bool hasHub = layout.hub != Channel::None;

    const glm::vec4 skirt = Palette::Shade(ground, kSkirtShade);
    // The outside wall has two bands that meet at y = 0: soil below, and above it a darker shade
    // of the surface that ends at the edge.
    AddWall(builder, outerA, outerB, kSkirtBottomY, 0.0f, outward, Palette::kSoil);

    if (strip == Channel::None) {
        if (hasHub) {
            const std::array top{hubA, outerA, outerB, hubB};
            AddTop(builder, top, ground);
            AddStep(builder, hubA, hubB, -outward, hubY, groundY, StepColor(layout.hub));
        } else {
            const std::array top{center, outerA, outerB};
            AddTop(builder, top, ground);
        }
        AddWall(builder, outerA, outerB, 0.0f, groundY, outward, skirt);
        return;
    }

    const float stripY = SurfaceY(strip);
    const float w = kChannelHalfWidth;
    // A hub edge is as long as the hub radius, 0.21, so half of it is 0.105. The channel takes
    // 0.09 of that half and leaves 0.015 of bank; a half width above 0.105 would make the banks
    // cross over at their inner ends.
    const glm::vec3 innerLeft = WedgePoint(side, kHubEdgeDistance, -w, groundY);
    const glm::vec3 innerRight = WedgePoint(side, kHubEdgeDistance, w, groundY);
    const glm::vec3 outerLeft = WedgePoint(side, kEdgeDistance, -w, groundY);
    const glm::vec3 outerRight = WedgePoint(side, kEdgeDistance, w, groundY);

    const std::array leftBank{hubA, outerA, outerLeft, innerLeft};
    const std::array rightBank{innerRight, outerRight, outerB, hubB};
    const std::array channel{At(innerLeft, stripY), At(outerLeft, stripY), At(outerRight, stripY),
                             At(innerRight, stripY)};
    AddTop(builder, leftBank, ground);
    AddTop(builder, rightBank, ground);
    AddTop(builder, channel, SurfaceColor(strip));
    const glm::vec4 step = StepColor(strip);
    AddStep(builder, innerLeft, outerLeft, -tangent, groundY, stripY, step);
    AddStep(builder, innerRight, outerRight, tangent, groundY, stripY, step);

    // The inner end: the hub, or without one a piece of bank closing the channel.
    const float innerY = hasHub ? hubY : groundY;
    // Without a hub the channel stops short of the centre, and this triangle fills the ground
    // between its end and the middle.
    if (!hasHub) {
        const std::array inner{center, hubA, hubB};
        AddTop(builder, inner, ground);
    }
    // A channel of the hub's own kind has the hub's height and runs straight into it. Otherwise
    // its end needs a wall: to the ground when there is no hub, to the hub's surface when the hub
    // is of the other kind.
    if (strip != layout.hub) AddStep(builder, innerLeft, innerRight, outward, stripY, innerY, step);
    if (hasHub) {
        const glm::vec4 hubStep = StepColor(layout.hub);
        AddStep(builder, hubA, innerLeft, -outward, hubY, groundY, hubStep);
        AddStep(builder, innerRight, hubB, -outward, hubY, groundY, hubStep);
    }

    AddWall(builder, outerA, outerLeft, 0.0f, groundY, outward, skirt);
    // Under the channel's mouth the skirt ends at stripY, so that it meets the channel's surface
    // and not the height of the banks.
    AddWall(builder, outerLeft, outerRight, 0.0f, stripY, outward,
            Palette::Shade(SurfaceColor(strip), kSkirtShade));
    AddWall(builder, outerRight, outerB, 0.0f, groundY, outward, skirt);
}

} // namespace

void AddTileSurface(Engine::MeshBuilder& builder, const TileLayout& layout) {
    if (layout.hub != Channel::None) {
        // The radius has to equal the one AddWedge uses for hubA and hubB, or the hub's rim would
        // not meet the wedges.
        const std::vector<glm::vec3> hub =
            RegularPolygon({0.0f, SurfaceY(layout.hub), 0.0f}, kHubRadius, 6, 0.0f);
        AddTop(builder, hub, SurfaceColor(layout.hub));
    }
    for (int side = 0; side < kSideCount; ++side)
        AddWedge(builder, layout, side);
}

} // namespace Look
