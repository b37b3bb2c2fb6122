#pragma once
#include "engine/assets/Asset.h"
#include "engine/audio/AudioClip.h"

#include <memory>
#include <string_view>

namespace Engine {

// A sound file of the asset folder ("sounds/button"), so configuration assets and scenes can
// name clips as {"asset": ...}. The clip itself is shared with the sources that play it.
class AudioClipAsset final : public Asset {
public:
    static constexpr std::string_view kTypeName = "AudioClip";

    AudioClipAsset() = default;
    explicit AudioClipAsset(std::shared_ptr<AudioClip> clip) : clip_(std::move(clip)) {}

    const std::shared_ptr<AudioClip>& clip() const { return clip_; }

private:
    std::shared_ptr<AudioClip> clip_;
};

// Registers the loaders of ".wav", ".ogg" and ".flac" files.
void RegisterAudioLoaders();

} // namespace Engine
