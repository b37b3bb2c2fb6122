#pragma once
#include "engine/reflect/FieldCodec.h"
#include "engine/reflect/FieldCopy.h"
#include "engine/render/Mesh.h"

#include <memory>
#include <string>
#include <string_view>

namespace Engine {

// Shared meshes by name, so prefabs, clones and dumps can name the mesh a renderer draws.
// The library keeps every mesh it holds alive.
class MeshLibrary {
public:
    // Files the mesh under its name (replacing an older one of that name).
    static void Register(std::shared_ptr<Mesh> mesh);
    // The name the mesh is filed under, filing it first (under a made-up name when it has
    // none or the name is taken by another mesh).
    static std::string NameOf(const std::shared_ptr<Mesh>& mesh);
    static std::shared_ptr<Mesh> Find(std::string_view name);
    static void Reset();
};

// A mesh field reads and writes the mesh's name in the library.
template <>
struct FieldCodec<std::shared_ptr<Mesh>> {
    static Json Write(const std::shared_ptr<Mesh>& mesh, CodecContext&) {
        return mesh ? Json(MeshLibrary::NameOf(mesh)) : Json(nullptr);
    }
    static bool Read(const Json& json, std::shared_ptr<Mesh>& mesh, CodecContext& context) {
        if (json.is_null()) {
            mesh = nullptr;
            return true;
        }
        if (!json.is_string()) return context.Fail("a mesh is named by a string");
        auto found = MeshLibrary::Find(json.get<std::string>());
        if (!found) return context.Fail("no mesh named \"" + json.get<std::string>() + "\"");
        mesh = std::move(found);
        return true;
    }
};

// Every name reads back the mesh it was written for: a clone shares the original's mesh.
template <>
inline constexpr bool kCopiesByAssignment<std::shared_ptr<Mesh>> = true;

} // namespace Engine
