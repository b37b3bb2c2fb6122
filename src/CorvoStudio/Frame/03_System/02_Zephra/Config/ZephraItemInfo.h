#pragma once
#include "engine/core/ObjectRef.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Sprite.h"

#include <string>
#include <string_view>

namespace CorvoStudio::Frame::_03_System {

// One prize of a wheel: which item, how many, its picture, and its chance as a fraction of 1.
struct ZephraItemInfo {
    static constexpr std::string_view kTypeName = "ZephraItemInfo";

    std::string id;
    Engine::Ref<Engine::Sprite> icon;
    // Shown nowhere; kept for whoever edits the table.
    std::string name;
    std::string desc;
    int rewardNum = 0;
    float propRate = 0.0f;

    static void Reflect(Engine::TypeBuilder<ZephraItemInfo>& type) {
        type.Field("id", &ZephraItemInfo::id)
            .Field("icon", &ZephraItemInfo::icon)
            .Field("name", &ZephraItemInfo::name)
            .Field("desc", &ZephraItemInfo::desc)
            .Field("rewardNum", &ZephraItemInfo::rewardNum)
            .Field("propRate", &ZephraItemInfo::propRate);
    }
};

} // namespace CorvoStudio::Frame::_03_System
