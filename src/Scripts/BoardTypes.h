#pragma once

// Registers every type the board's prefabs and templates name (its components, the tile model,
// the colliders the templates carry) and the tile catalogue's asset loader. The app calls it
// once at start, after RegisterBoardLayers and before the scene loads.
void RegisterBoardTypes();
