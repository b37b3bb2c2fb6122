/*
 * Owns a scene's root objects and keeps each root's scene_ pointer in step with the list as
 * TakeRoot gives up ownership and AddRoot takes it.
 */
#include "engine/core/Scene.h"

#include "engine/core/GameObject.h"
#include "engine/core/OwnedObjects.h"

namespace Engine {

// Defined here because unique_ptr can only delete a complete GameObject.
Scene::~Scene() = default;

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> roots;
    roots.reserve(roots_.size());
    for (auto& root : roots_) roots.push_back(root.get());
    return roots;
}

std::unique_ptr<GameObject> Scene::TakeRoot(GameObject* root) {
    std::unique_ptr<GameObject> owned = TakeOwned(roots_, root);
    if (!owned) return nullptr;
    owned->scene_ = nullptr;
    return owned;
}

void Scene::AddRoot(std::unique_ptr<GameObject> root, int index) {
    root->scene_ = this;
    root->parent_ = nullptr;
    // A negative index, or one at or past the end, appends.
    if (index < 0 || index >= static_cast<int>(roots_.size())) roots_.push_back(std::move(root));
    else roots_.insert(roots_.begin() + index, std::move(root));
}

} // namespace Engine
