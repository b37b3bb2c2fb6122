/*
 * Keeps one process-wide table from name to mesh, filled by Register and NameOf and read by Find.
 */
#include "engine/render/MeshLibrary.h"

#include <map>

namespace Engine {
namespace {
std::map<std::string, std::shared_ptr<Mesh>, std::less<>>& Meshes() {
    static std::map<std::string, std::shared_ptr<Mesh>, std::less<>> meshes;
    return meshes;
}
} // namespace

void MeshLibrary::Register(std::shared_ptr<Mesh> mesh) {
    if (mesh) Meshes()[mesh->name()] = std::move(mesh);
}

std::string MeshLibrary::NameOf(const std::shared_ptr<Mesh>& mesh) {
    auto& meshes = Meshes();
    for (auto& [name, filed] : meshes)
        if (filed == mesh) return name;
    std::string name = mesh->name();
    // A second mesh called "cube" is filed as "cube#1", the next as "cube#2", and a mesh with no
    // name starts at "#1". Only the key changes; the mesh's own name() stays as it was.
    for (int n = 1; name.empty() || meshes.count(name); ++n) name = mesh->name() + "#" + std::to_string(n);
    meshes.emplace(name, mesh);
    return name;
}

std::shared_ptr<Mesh> MeshLibrary::Find(std::string_view name) {
    auto& meshes = Meshes();
    auto found = meshes.find(name);
    return found == meshes.end() ? nullptr : found->second;
}

void MeshLibrary::Reset() { Meshes().clear(); }

} // namespace Engine
