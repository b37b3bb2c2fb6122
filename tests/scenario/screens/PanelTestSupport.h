#pragma once
#include "ScreenSceneSupport.h"

#include "engine/storage/AtomicFile.h"
#include "engine/ui/RectTransform.h"

#include <glm/glm.hpp>

namespace ScreenTest {

// Counts the files written (each atomic replace) while it lives.
class FileWriteCounter {
public:
    FileWriteCounter() {
        writes = 0;
        Engine::SetAtomicWriteFaultHook([](Engine::AtomicWriteStep step) {
            if (step == Engine::AtomicWriteStep::CreateTemp) ++writes;
            return true;
        });
    }
    ~FileWriteCounter() { Engine::SetAtomicWriteFaultHook(nullptr); }
    FileWriteCounter(const FileWriteCounter&) = delete;
    FileWriteCounter& operator=(const FileWriteCounter&) = delete;
    int Count() const { return writes; }

private:
    static inline int writes = 0;
};

// The files one save of the player record writes (the record, and the slot list's stamp).
inline int OneRecordSaveWrites() {
    FileWriteCounter counter;
    PlayerDataManager::Instance()->SavePlayerData(PlayerDataManager::Instance()->GetPlayerData(), false);
    return counter.Count();
}

// The shown instance's component of a screen template of UI_LogicalManager; null when closed.
template <class T> T* ShownScreen(Engine::Ref<Engine::GameObject> UI_LogicalManager::*screen) {
    Engine::GameObject* shown = UIManager::Instance()->GetPanelShowed((UI_LogicalManager::Instance()->*screen).Get());
    return shown ? shown->GetComponent<T>() : nullptr;
}

// A finger down and up on the middle of a UI element, a frame each, as a player taps it:
// through the hit test, so the test fails when something else would take the tap.
inline void TapUi(Engine::GameObject* element) { ScreenScene::TapTogether({element}); }

// Whether the object and its parents are all active.
inline bool IsShown(const Engine::Ref<Engine::GameObject>& object) { return object && object->activeInHierarchy(); }

} // namespace ScreenTest
