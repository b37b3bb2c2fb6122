#pragma once
#include "engine/assets/Asset.h"
#include "engine/audio/AudioClipAsset.h"
#include "engine/reflect/TypeRegistry.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>

// The game's sound table: clip name ("button", "Whoosh", "音乐02", ...) to clip.
class GameAudioConfigSo final : public Engine::Asset {
public:
    static constexpr std::string_view kTypeName = "GameAudioConfigSo";

    std::map<std::string, Engine::Ref<Engine::AudioClipAsset>, std::less<>> audioClipDict;

    // The clip under the name; null when the table has no such entry or its file is gone.
    std::shared_ptr<Engine::AudioClip> FindClip(std::string_view clipName) const;

    static void Reflect(Engine::TypeBuilder<GameAudioConfigSo>& type) {
        type.Field("audioClipDict", &GameAudioConfigSo::audioClipDict);
    }
};
