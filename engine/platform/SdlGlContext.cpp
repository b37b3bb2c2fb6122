#include "engine/platform/SdlGlContext.h"

#include "engine/core/Log.h"
#include "engine/platform/GlContext.h"

#include <dlfcn.h>
#include <epoxy/gl.h>
#include <link.h>

namespace Engine {

namespace {

// EGL loads the GL driver on demand and unloads it with the last display. Pinning every
// loaded library once a context exists keeps the driver mapped until exit: re-creating
// the platform does not reload it, and leak checkers still see the driver's own caches.
void KeepGlDriverLoaded() {
    static bool pinned = false;
    if (pinned) return;
    pinned = true;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            if (info->dlpi_name && info->dlpi_name[0])
                dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
}

} // namespace

void RequestGlesContextAttributes() {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
}

SDL_GLContext CreateGlesContext(SDL_Window* window, std::string& failureReason) {
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        failureReason = std::string("no OpenGL ES 3.0 context: ") + SDL_GetError();
        return nullptr;
    }
    if (SDL_GL_MakeCurrent(window, context) != 0) {
        failureReason = std::string("cannot make the GL context current: ") + SDL_GetError();
        SDL_GL_DeleteContext(context);
        return nullptr;
    }
    KeepGlDriverLoaded();
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    Log::Info(std::string("GL context: ") + (version ? version : "?") + " on " + (renderer ? renderer : "?"));
    return context;
}

const void* CurrentGlContext() {
    return SDL_GL_GetCurrentContext();
}

bool CurrentGlContextIsGles3(std::string& whyNot) {
    if (!epoxy_is_desktop_gl() && epoxy_gl_version() >= 30) return true;
    whyNot = "the context offers version " + std::to_string(epoxy_gl_version()) +
             (epoxy_is_desktop_gl() ? " (desktop GL)" : "");
    return false;
}

} // namespace Engine
