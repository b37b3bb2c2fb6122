/*
 * Looks up sound clips by name, treating an empty reference like a missing entry.
 */
#include "src/Scripts/SO/GameAudioConfigSo.h"

std::shared_ptr<Engine::AudioClip> GameAudioConfigSo::FindClip(std::string_view clipName) const {
    const auto entry = audioClipDict.find(clipName);
    if (entry == audioClipDict.end() || !entry->second) return nullptr;
    return entry->second->clip();
}
