#pragma once

// Registers the screen components, so the screen prefabs can name them.
void RegisterScreenTypes();
