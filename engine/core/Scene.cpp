#include "engine/core/Scene.h"

#include "engine/core/GameObject.h"

#include <algorithm>

namespace Engine {

Scene::~Scene() = default;

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> roots;
    roots.reserve(roots_.size());
    for (auto& root : roots_) roots.push_back(root.get());
    return roots;
}

std::unique_ptr<GameObject> Scene::TakeRoot(GameObject* root) {
    auto found = std::find_if(roots_.begin(), roots_.end(), [&](auto& owned) { return owned.get() == root; });
    if (found == roots_.end()) return nullptr;
    std::unique_ptr<GameObject> owned = std::move(*found);
    roots_.erase(found);
    owned->scene_ = nullptr;
    return owned;
}

void Scene::AddRoot(std::unique_ptr<GameObject> root, int index) {
    root->scene_ = this;
    root->parent_ = nullptr;
    if (index < 0 || index >= static_cast<int>(roots_.size())) roots_.push_back(std::move(root));
    else roots_.insert(roots_.begin() + index, std::move(root));
}

} // namespace Engine
