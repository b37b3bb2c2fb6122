#pragma once

// Registers every game component and asset type, so scenes and prefabs can name them.
void RegisterScriptTypes();
