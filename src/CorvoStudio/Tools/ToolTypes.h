#pragma once

namespace CorvoStudio {

// Registers the localisation assets and components and the small tool components, so
// scenes, prefabs and configuration assets can name them.
void RegisterLocalizationAndToolTypes();

} // namespace CorvoStudio
