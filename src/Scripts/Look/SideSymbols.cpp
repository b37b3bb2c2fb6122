/*
 * Builds the raised mark that tells a side's terrain by shape. AddSideSymbol sets up a SymbolFrame
 * at the mark's place, with one axis towards the edge and one along it, and the switch lays out
 * each shape in those two coordinates. Solid shapes go through Prism and strokes through Bar, both
 * with the same height and colour.
 */
#include "src/Scripts/Look/SideSymbols.h"

#include "src/Scripts/Look/HexGeometry.h"
#include "src/Scripts/Look/LowPoly.h"
#include "src/Scripts/Look/Palette.h"

#include <array>
#include <glm/geometric.hpp>
#include <vector>

namespace Look {

namespace {

constexpr float kSymbolHeight = 0.022f;

struct SymbolFrame {
    Engine::MeshBuilder& builder;
    glm::vec3 center;
    glm::vec3 out;     // towards the edge
    glm::vec3 tangent; // along the edge
    float groundY;

    glm::vec3 Point(float outward, float across) const { return center + out * outward + tangent * across; }
    void Prism(std::span<const glm::vec3> footprint) const {
        AddPrism(builder, footprint, groundY, groundY + kSymbolHeight, Palette::kSymbol);
    }
    // A bar from one point to another, of the given full width.
    void Bar(const glm::vec3& from, const glm::vec3& to, float width) const {
        // The added width carries the bar half a width past each end point, so bars that share a
        // point overlap there instead of leaving a notch. A railway bar spans 0.052 between its
        // points and comes out 0.052 + 0.013 = 0.065 long. The two points must differ, or the slab
        // has no direction.
        AddSlab(builder, (from + to) * 0.5f, to - from,
                {width, kSymbolHeight, glm::length(to - from) + width}, Palette::kSymbol);
    }
};

} // namespace

void AddSideSymbol(Engine::MeshBuilder& builder, int side, SideType terrain, float groundY) {
    const SymbolFrame frame{builder, WedgePoint(side, kSymbolAlong, kSymbolAcross, groundY),
                            SideDirection(side), SideTangent(side), groundY};
    constexpr float r = 0.026f; // half the symbol's size
    switch (terrain) {
    case SideType::House: {
        const std::array square{frame.Point(-r, -r), frame.Point(r, -r), frame.Point(r, r),
                                frame.Point(-r, r)};
        frame.Prism(square);
        break;
    }
    case SideType::Tree: {
        // Points away from the edge, like a tree seen on a map.
        const std::array triangle{frame.Point(r, -r * 1.1f), frame.Point(r, r * 1.1f),
                                  frame.Point(-r * 1.2f, 0.0f)};
        frame.Prism(triangle);
        break;
    }
    case SideType::Land: {
        // Six corners at radius 0.0208 pass for a round dot at this size.
        const std::vector<glm::vec3> dot = RegularPolygon(frame.center, r * 0.8f, 6, 0.0f);
        frame.Prism(dot);
        break;
    }
    case SideType::River: {
        const float thin = r * 0.45f;
        // Each bar starts where the one before it ended: towards the edge, back through the
        // centre, then out again to the middle line.
        frame.Bar(frame.Point(0.0f, -r * 1.3f), frame.Point(r * 0.7f, -r * 0.45f), thin);
        frame.Bar(frame.Point(r * 0.7f, -r * 0.45f), frame.Point(-r * 0.7f, r * 0.45f), thin);
        frame.Bar(frame.Point(-r * 0.7f, r * 0.45f), frame.Point(0.0f, r * 1.3f), thin);
        break;
    }
    case SideType::Railway:
        frame.Bar(frame.Point(r * 0.5f, -r), frame.Point(r * 0.5f, r), r * 0.5f);
        frame.Bar(frame.Point(-r * 0.5f, -r), frame.Point(-r * 0.5f, r), r * 0.5f);
        break;
    case SideType::Farm:
        frame.Bar(frame.Point(0.0f, -r), frame.Point(0.0f, r), r * 0.55f);
        frame.Bar(frame.Point(-r, 0.0f), frame.Point(r, 0.0f), r * 0.55f);
        break;
    case SideType::None:
        break;
    }
}

} // namespace Look
