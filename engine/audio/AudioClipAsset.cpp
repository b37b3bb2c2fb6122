/*
 * Registers one loader for three sound suffixes; it wraps the loaded clip in an asset, or returns
 * null with an error text, while the samples may still be decoding.
 */
#include "engine/audio/AudioClipAsset.h"

#include "engine/assets/AssetDatabase.h"

namespace Engine {

void RegisterAudioLoaders() {
    auto loader = [](const std::filesystem::path& file, std::string& error) -> std::unique_ptr<Asset> {
        auto clip = AudioClip::LoadFromFile(file);
        if (!clip) {
            error = "cannot read the sound " + file.string();
            return nullptr;
        }
        return std::make_unique<AudioClipAsset>(std::move(clip));
    };
    for (const char* suffix : {".wav", ".ogg", ".flac"})
        AssetDatabase::RegisterLoader(suffix, loader);
}

} // namespace Engine
