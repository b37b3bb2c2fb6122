#pragma once
#include "engine/reflect/TypeRegistry.h"

#include <string>
#include <string_view>

namespace CorvoStudio::Frame::_03_System {

// A prize as an online prize source describes it. The game reads no online source.
struct ZephraItemInfoOnline {
    static constexpr std::string_view kTypeName = "ZephraItemInfoOnline";

    std::string id;
    std::string iconUrl;
    std::string name;
    std::string desc;
    int rewardNum = 0;

    static void Reflect(Engine::TypeBuilder<ZephraItemInfoOnline>& type) {
        type.Field("id", &ZephraItemInfoOnline::id)
            .Field("iconUrl", &ZephraItemInfoOnline::iconUrl)
            .Field("name", &ZephraItemInfoOnline::name)
            .Field("desc", &ZephraItemInfoOnline::desc)
            .Field("rewardNum", &ZephraItemInfoOnline::rewardNum);
    }
};

} // namespace CorvoStudio::Frame::_03_System
