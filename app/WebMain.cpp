// The browser's entry point: boots the game into the page's canvas and hands each frame to the
// browser's frame callback instead of a loop. Saves live in /data, the browser's persistent
// storage, which the page mounts and loads before this runs; what the game writes there is
// copied back after the frame that wrote it and whenever the page goes out of sight.
#include "app/GameApp.h"
#include "app/Options.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/storage/PersistentStorage.h"
#include "engine/ui/RectTransform.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>
#include <functional>
#include <memory>
#include <string_view>

namespace {

std::unique_ptr<Hexvale::GameSession> session;

EM_JS(void, hexvale_page_started, (int started), {
    if (Module.hexvaleStarted) Module.hexvaleStarted(!!started);
});

EM_BOOL RunFrame(double, void*) {
    const bool more = session->RunFrame();
    Engine::PersistentStorage::SyncIfWritten();
    if (more) return EM_TRUE;
    session->Finish();
    Engine::PersistentStorage::SyncIfWritten();
    session.reset();
    return EM_FALSE;
}

// The first active object, depth first over every loaded scene, whose path ends with suffix
// at a name boundary ("Card/AgreeBtn" finds "Canvas/Popup/Card/AgreeBtn").
Engine::GameObject* FindActive(std::string_view suffix) {
    std::function<Engine::GameObject*(Engine::GameObject&)> visit = [&](Engine::GameObject& object) -> Engine::GameObject* {
        if (!object.activeInHierarchy()) return nullptr;
        const std::string path = object.Path();
        if (path.size() >= suffix.size() && path.compare(path.size() - suffix.size(), suffix.size(), suffix) == 0 &&
            (path.size() == suffix.size() || path[path.size() - suffix.size() - 1] == '/'))
            return &object;
        for (auto& child : object.children())
            if (Engine::GameObject* found = visit(*child)) return found;
        return nullptr;
    };
    std::vector<Engine::Scene*> scenes;
    for (auto& scene : Engine::World::LoadedScenes()) scenes.push_back(scene.get());
    scenes.push_back(Engine::World::PersistentScene());
    for (Engine::Scene* scene : scenes)
        for (auto& root : scene->roots())
            if (Engine::GameObject* found = visit(*root)) return found;
    return nullptr;
}

bool WorldToPixel(glm::vec3 world, float* pixel) {
    const Engine::Camera* camera = Engine::Camera::main();
    if (!camera) return false;
    const glm::vec3 screen = camera->WorldToScreenPoint(world);
    pixel[0] = screen.x;
    pixel[1] = screen.y;
    return screen.z > 0.0f;
}

} // namespace

// For the page's tests, which touch the canvas where a player would: where an object is on the
// screen, in canvas pixels from the bottom-left. They answer only; the touch itself goes through
// the browser's events and the game's own hit test.
extern "C" {

// The centre of an active UI object's rectangle, or where the main camera sees an object; 0 when
// no active object's path ends with pathSuffix (or it is behind the camera).
EMSCRIPTEN_KEEPALIVE int hexvale_locate(const char* pathSuffix, float* pixel) {
    Engine::GameObject* object = FindActive(pathSuffix);
    if (!object) return 0;
    if (auto* rect = object->GetComponent<Engine::RectTransform>()) {
        const auto corners = rect->GetWorldCorners();
        pixel[0] = (corners[0].x + corners[2].x) * 0.5f;
        pixel[1] = (corners[0].y + corners[2].y) * 0.5f;
        return 1;
    }
    return WorldToPixel(object->transform()->position(), pixel) ? 1 : 0;
}

// Where the main camera sees a point of the world.
EMSCRIPTEN_KEEPALIVE int hexvale_locate_world(float x, float y, float z, float* pixel) {
    return WorldToPixel({x, y, z}, pixel) ? 1 : 0;
}

// How many active children the object has; -1 when there is no such active object.
EMSCRIPTEN_KEEPALIVE int hexvale_active_children(const char* pathSuffix) {
    Engine::GameObject* object = FindActive(pathSuffix);
    if (!object) return -1;
    int count = 0;
    for (auto& child : object->children()) count += child->activeSelf() ? 1 : 0;
    return count;
}

} // extern "C"

int main() {
    Hexvale::Options options;
    options.dataDir = "/data";
    int exitCode = 0;
    session = Hexvale::GameSession::Start(options, exitCode);
    if (!session) {
        Engine::Log::Error("the game could not start (" + std::to_string(exitCode) + "); see the log above");
        hexvale_page_started(0);
        return exitCode;
    }
    session->platform().SetHiddenHandler([] {
        // The tab may be closed next: keep what is in play, then copy it out.
        Hexvale::GameSession::KeepPlay();
        Engine::PersistentStorage::SyncIfWritten();
    });
    hexvale_page_started(1);
    emscripten_request_animation_frame_loop(RunFrame, nullptr);
    return 0;
}
