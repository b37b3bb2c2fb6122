#pragma once

namespace Hexvale {

// Each frame the primary pointer goes down, sends OnMouseDown to the object whose collider
// lies first along the main camera's ray through the pointer, before any Update.
void InstallPointerPicking();

} // namespace Hexvale
