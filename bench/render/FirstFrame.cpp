/*
 * Times a fresh process from its start to its first finished frame. MeasureFirstFrame opens a
 * pipe, spawns this same program with the write end's number and the scene as arguments, and reads
 * until the pipe closes; RunFirstFrameChild, in the new process, times its steps and sends them
 * back as one line of text. The total comes from the parent's clock and includes process start-up,
 * so the child's four parts need not add up to it.
 */
#include "bench/render/FirstFrame.h"

#include "bench/render/GameBoot.h"
#include "bench/render/TileField.h"
#include "engine/platform/Platform.h"
#include "engine/render/Renderer.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <epoxy/gl.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace RenderBench {
namespace {

using Clock = std::chrono::steady_clock;

double MillisecondsBetween(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// Reads the child's report line until it closes its end.
std::string ReadAll(int fd) {
    std::string text;
    char buffer[256];
    for (;;) {
        // A read interrupted by a signal (EINTR) is tried again; end of file or another error ends
        // the loop with whatever text arrived.
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got > 0) text.append(buffer, static_cast<size_t>(got));
        else if (got == 0 || errno != EINTR) break;
    }
    return text;
}

} // namespace

int RunFirstFrameChild(int reportFd, FirstFrameScene scene) {
    const Clock::time_point start = Clock::now();
    auto platform = Engine::Platform::Create(true, kWidthPixels, kHeightPixels);
    const Clock::time_point platformDone = Clock::now();
    // Each failed stage has its own exit code, which the parent puts in its message: 2 for
    // graphics, 3 for the scene, 4 for the report.
    if (!platform->HasGraphics() || !Engine::Renderer::Initialise(*platform)) return 2;
    const Clock::time_point rendererDone = Clock::now();
    std::string why;
    if (scene == FirstFrameScene::Game ? !BootGame(*platform, why) : !BuildTileField(kFirstFrameTileCount, why)) return 3;
    const Clock::time_point sceneDone = Clock::now();
    platform->PumpEvents();
    Engine::Renderer::RenderFrame();
    platform->SwapBuffers();
    glFinish(); // shown: every pixel of it is in place
    const Clock::time_point frameDone = Clock::now();

    char report[160];
    const int length = std::snprintf(report, sizeof report, "%f %f %f %f\n", MillisecondsBetween(start, platformDone),
                                     MillisecondsBetween(platformDone, rendererDone),
                                     MillisecondsBetween(rendererDone, sceneDone),
                                     MillisecondsBetween(sceneDone, frameDone));
    const bool sent = write(reportFd, report, static_cast<size_t>(length)) == length;
    // Closed before the shutdown: the parent waits for this end to close, so the renderer's
    // teardown stays out of the total.
    close(reportFd);
    Engine::Renderer::Shutdown();
    return sent ? 0 : 4;
}

bool MeasureFirstFrame(FirstFrameScene scene, FirstFrameTimes& times, std::string& why) {
    int ends[2];
    if (pipe(ends) != 0) {
        why = std::string("no pipe: ") + std::strerror(errno);
        return false;
    }
    // Only the read end closes on exec; the child has to inherit the write end under the number
    // passed to it.
    fcntl(ends[0], F_SETFD, FD_CLOEXEC);
    const std::string flag(kFirstFrameChildFlag);
    const std::string fd = std::to_string(ends[1]);
    const std::string what = std::to_string(static_cast<int>(scene));
    char self[] = "/proc/self/exe";
    char* const argv[] = {self, const_cast<char*>(flag.c_str()), const_cast<char*>(fd.c_str()),
                          const_cast<char*>(what.c_str()), nullptr};

    const Clock::time_point start = Clock::now();
    pid_t child = 0;
    const int spawnError = posix_spawn(&child, self, nullptr, nullptr, argv, environ);
    // The parent's own copy has to go, or the read below would never see the pipe end.
    close(ends[1]);
    if (spawnError != 0) {
        close(ends[0]);
        why = std::string("cannot start the child: ") + std::strerror(spawnError);
        return false;
    }
    const std::string report = ReadAll(ends[0]);
    const Clock::time_point presented = Clock::now();
    close(ends[0]);
    int status = 0;
    waitpid(child, &status, 0);

    times.presentedMs = MillisecondsBetween(start, presented);
    const bool parsed = std::sscanf(report.c_str(), "%lf %lf %lf %lf", &times.platformMs, &times.rendererMs,
                                    &times.sceneMs, &times.frameMs) == 4;
    // A full report is not enough: a child that fails after sending it, as in its shutdown, still
    // fails the run.
    if (!parsed || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        why = "the child did not show its frame (exit status " + std::to_string(WEXITSTATUS(status)) + ")";
        return false;
    }
    return true;
}

} // namespace RenderBench
