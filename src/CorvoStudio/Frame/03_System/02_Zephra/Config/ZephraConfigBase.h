#pragma once
#include "engine/reflect/FieldCodec.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/tween/Ease.h"
#include "src/CorvoStudio/Frame/01_Base/03_Config/ConfigBase.h"

#include <array>
#include <cstdint>
#include <glm/vec2.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace CorvoStudio::Frame::_03_System {

// How a wheel's free spins are counted.
enum class ZephraFreeIntervalType : int32_t {
    天 = 0,     // per calendar day
    总次数 = 1, // in total, for good
};

} // namespace CorvoStudio::Frame::_03_System

// Written by name in configuration files: "天" or "总次数".
template <> struct Engine::FieldCodec<CorvoStudio::Frame::_03_System::ZephraFreeIntervalType> {
    using Type = CorvoStudio::Frame::_03_System::ZephraFreeIntervalType;
    static constexpr std::array<std::string_view, 2> kNames = {"天", "总次数"};
    static Json Write(Type value, CodecContext&) {
        const auto index = static_cast<size_t>(value);
        return index < kNames.size() ? Json(std::string(kNames[index])) : Json(static_cast<int32_t>(value));
    }
    static bool Read(const Json& json, Type& value, CodecContext& context) {
        if (json.is_string())
            for (size_t i = 0; i < kNames.size(); ++i)
                if (json.get<std::string>() == kNames[i]) {
                    value = static_cast<Type>(i);
                    return true;
                }
        return context.Fail("expected a free interval (天 or 总次数), not " + json.dump());
    }
};

namespace CorvoStudio::Frame::_03_System {

// What every prize module shares: how free plays are counted, how prizes are drawn, and how
// long the animation takes.
class ZephraConfigBase : public _01_Base::ConfigBase {
public:
    // True: every play lands on the first prize (no online source is read).
    bool isUsingOnlineConfig = false;
    ZephraFreeIntervalType freeIntervalType = ZephraFreeIntervalType::天;
    // Free plays per interval; the first play of an interval is free even at 0.
    int freeNum = 0;
    // Segments of the wheel.
    int maxItemNum = 0;
    // True: draw by the prizes' rates; false: every prize alike.
    bool isUsingItemPropRate = true;
    bool isShowingRuleBtn = true;
    // Settings of an online prize source; nothing reads them.
    std::string SecurityKey;
    std::string RequestAPI;
    // Seconds of one play's animation.
    float animationDuration = 0.0f;
    // The animation's easing as keys (normalised time, eased progress), straight between keys;
    // no keys means OutQuad.
    std::vector<glm::vec2> animationCurve;

    // The easing that animationCurve describes.
    Engine::EaseFunction AnimationEase() const;

    static void Reflect(Engine::TypeBuilder<ZephraConfigBase>& type) {
        using C = ZephraConfigBase;
        type.Field("isUsingOnlineConfig", &C::isUsingOnlineConfig)
            .Field("freeIntervalType", &C::freeIntervalType)
            .Field("freeNum", &C::freeNum)
            .Field("maxItemNum", &C::maxItemNum)
            .Field("isUsingItemPropRate", &C::isUsingItemPropRate)
            .Field("isShowingRuleBtn", &C::isShowingRuleBtn)
            .Field("SecurityKey", &C::SecurityKey)
            .Field("RequestAPI", &C::RequestAPI)
            .Field("animationDuration", &C::animationDuration)
            .Field("animationCurve", &C::animationCurve);
    }

protected:
    ZephraConfigBase() = default;
};

} // namespace CorvoStudio::Frame::_03_System
