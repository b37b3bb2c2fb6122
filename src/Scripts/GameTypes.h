#pragma once

// The game layer's registration list: the framework's list (which starts with the
// engine's), then the board's layers, every game component and asset type, and the tile
// catalogue's loader.
// Runs once per process; the app calls it at start, before the scene loads.
void RegisterGameTypes();
