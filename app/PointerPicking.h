#pragma once

namespace Hexvale {

// Each frame the primary pointer ends a tap, sends OnMouseTap to the object whose collider
// lies first along the main camera's ray through the pointer, before any Update. A press
// that becomes a drag or a pinch picks nothing.
void InstallPointerPicking();

} // namespace Hexvale
