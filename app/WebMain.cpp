// The browser's entry point: boots the game into the page's canvas and hands each frame to the
// browser's frame callback instead of a loop. Saves live in /data, the browser's persistent
// storage, which the page mounts and loads before this runs; what the game writes there is
// copied back after the frame that wrote it and whenever the page goes out of sight.
#include "app/GameApp.h"
#include "app/Options.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/storage/PersistentStorage.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>
#include <memory>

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

} // namespace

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
