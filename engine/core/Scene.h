#pragma once
#include <memory>
#include <string>
#include <vector>

namespace Engine {

class GameObject;

// A set of root objects loaded together. The template store is a scene that is never
// live: its objects get no lifecycle calls and are only copied.
class Scene {
public:
    Scene(std::string name, bool live) : name_(std::move(name)), live_(live) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    bool IsLive() const { return live_; }
    const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }
    std::vector<GameObject*> GetRootGameObjects() const;

private:
    friend class GameObject;
    friend class Transform;
    friend class World;
    std::unique_ptr<GameObject> TakeRoot(GameObject* root);
    void AddRoot(std::unique_ptr<GameObject> root, int index = -1);

    std::string name_;
    bool live_;
    std::vector<std::unique_ptr<GameObject>> roots_;
};

} // namespace Engine
