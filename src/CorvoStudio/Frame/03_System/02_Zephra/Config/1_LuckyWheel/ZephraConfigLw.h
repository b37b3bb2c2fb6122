#pragma once
#include "engine/reflect/TypeRegistry.h"
#include "src/CorvoStudio/Frame/03_System/02_Zephra/Config/ZephraConfigBase.h"
#include "src/CorvoStudio/Frame/03_System/02_Zephra/Config/ZephraItemInfo.h"

#include <glm/vec2.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace CorvoStudio::Frame::_03_System {

// The lucky wheel's configuration: its prizes, one per segment in order, and how many full
// turns a spin makes (x up to, not including, y).
class ZephraConfigLw final : public ZephraConfigBase {
public:
    static constexpr std::string_view kTypeName = "ZephraConfigLw";

    glm::ivec2 randomLoopNum{0, 0};
    std::vector<ZephraItemInfo> itemList;

    // What makes the wheel unusable: no segments, fewer prizes than segments, a rate that is
    // not a finite number in [0, 1], no turns to draw, or a negative duration. Rates that add
    // up to less than 1 are allowed: the remainder goes to the first prize.
    // Empty when the configuration is sound.
    std::string Problem() const;
    // The same, as the asset loader asks.
    void CheckValues(std::vector<std::string>& problems) const override {
        if (std::string problem = Problem(); !problem.empty()) problems.push_back(std::move(problem));
    }

    // Sensible bounds: a spin's turns and length, and one prize's amount.
    static constexpr int kMaxLoopNum = 1000;
    static constexpr float kMaxAnimationSeconds = 60.0f;
    static constexpr int kMaxRewardNum = 9999;
    static constexpr int kMaxFreeNum = 1000;

    static void Reflect(Engine::TypeBuilder<ZephraConfigLw>& type) {
        type.Inherit<ZephraConfigBase>()
            .Field("randomLoopNum", &ZephraConfigLw::randomLoopNum)
            .Field("itemList", &ZephraConfigLw::itemList);
    }
};

} // namespace CorvoStudio::Frame::_03_System
