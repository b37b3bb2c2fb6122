#pragma once

namespace Engine {

class Platform;

// Plugs the UI into the running engine: the event system at the start of every frame
// (after input arrived, before Update), the UI drawing as a Renderer overlay pass, the
// pointer-over-UI query into Input, and input fields' text input into the platform.
class UiSystem {
public:
    // Installing again replaces the earlier installation. The platform may be null (no
    // text input hook then).
    static void Install(Platform* platform);
    static void Uninstall();
    static bool IsInstalled();
};

} // namespace Engine
