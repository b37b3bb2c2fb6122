#pragma once
#include "engine/core/Clock.h"
#include "engine/reflect/TypeRegistry.h"

#include <cstdint>
#include <string_view>

namespace CorvoStudio::Frame::_03_System {

// One numbered save slot; its records live in the folder named after saveID.
struct SaveSlot {
    static constexpr std::string_view kTypeName = "SaveSlot";

    int32_t saveID = 0;
    // When the slot was created, or when a record was last saved in it.
    Engine::LocalDateTime lastSaveTime;

    SaveSlot() = default;
    SaveSlot(int32_t saveID, const Engine::LocalDateTime& lastSaveTime)
        : saveID(saveID), lastSaveTime(lastSaveTime) {}

    void UpdateTime(const Engine::LocalDateTime& time) { lastSaveTime = time; }

    static void Reflect(Engine::TypeBuilder<SaveSlot>& type) {
        type.Field("saveID", &SaveSlot::saveID).Field("lastSaveTime", &SaveSlot::lastSaveTime);
    }

    friend bool operator==(const SaveSlot&, const SaveSlot&) = default;
};

// Latest save first: -1 when x was saved later than y, 1 otherwise (never 0).
struct OrderbyUpdateTimeComparer {
    static int Compare(const SaveSlot& x, const SaveSlot& y) {
        return x.lastSaveTime > y.lastSaveTime ? -1 : 1;
    }
};

} // namespace CorvoStudio::Frame::_03_System
