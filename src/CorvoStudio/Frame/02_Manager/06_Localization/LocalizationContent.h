#pragma once
#include "engine/core/ObjectRef.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Sprite.h"

#include <memory>
#include <string>
#include <string_view>

namespace CorvoStudio::Frame::_02_Manager {

// What one language shows for one localisation entry: one of the four records below.
class ILanguage_Content {
public:
    virtual ~ILanguage_Content() = default;
};

struct L_Text final : ILanguage_Content {
    static constexpr std::string_view kTypeName = "L_Text";
    std::string content;
    static void Reflect(Engine::TypeBuilder<L_Text>& type) { type.Field("content", &L_Text::content); }
};

struct L_Image final : ILanguage_Content {
    static constexpr std::string_view kTypeName = "L_Image";
    Engine::Ref<Engine::Sprite> content;
    static void Reflect(Engine::TypeBuilder<L_Image>& type) { type.Field("content", &L_Image::content); }
};

// The engine keeps sounds outside the asset database, so the clip is named by its path in
// the asset folder ("sounds/start"), the way the audio code loads it.
struct L_Audio final : ILanguage_Content {
    static constexpr std::string_view kTypeName = "L_Audio";
    std::string content;
    static void Reflect(Engine::TypeBuilder<L_Audio>& type) { type.Field("content", &L_Audio::content); }
};

// The engine plays no video; the clip is named by its path in the asset folder.
struct L_Video final : ILanguage_Content {
    static constexpr std::string_view kTypeName = "L_Video";
    std::string content;
    static void Reflect(Engine::TypeBuilder<L_Video>& type) { type.Field("content", &L_Video::content); }
};

} // namespace CorvoStudio::Frame::_02_Manager

namespace Engine {

// A content record of any of the four kinds, named by its "$type".
template <> struct FieldCodec<std::shared_ptr<CorvoStudio::Frame::_02_Manager::ILanguage_Content>> {
    using Content = CorvoStudio::Frame::_02_Manager::ILanguage_Content;
    static Json Write(const std::shared_ptr<Content>& content, CodecContext& context);
    static bool Read(const Json& json, std::shared_ptr<Content>& content, CodecContext& context);
};

} // namespace Engine
