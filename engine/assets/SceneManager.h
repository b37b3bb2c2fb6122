#pragma once
#include "engine/assets/AsyncOperation.h"

#include <string>
#include <string_view>

namespace Engine {

class Scene;

// Scenes from the asset folder ("scenes/<name>.scene.json": {"roots": [object nodes]}).
// A single load replaces every loaded scene; objects moved to the persistent scene stay.
// Every Awake of the new scene runs before any OnEnable, and both before any Start.
class SceneManager {
public:
    enum class LoadMode { Single, Additive };

    // Loads at once; null (old scenes untouched, an error logged) when it cannot.
    static Scene* LoadSceneNow(std::string_view name, LoadMode mode = LoadMode::Single);
    // Takes effect at the start of the next frame.
    static void LoadScene(std::string name, LoadMode mode = LoadMode::Single);
    // Loads over the next frames, reporting progress; the scene becomes active when done.
    static AsyncOperationPtr LoadSceneAsync(std::string name, LoadMode mode = LoadMode::Single);
    static bool SceneExists(std::string_view name);

    // Forgets pending loads (tests, shutdown).
    static void Reset();
};

} // namespace Engine
