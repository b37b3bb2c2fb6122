#pragma once
#include "tools/make_sounds/Synth.h"

#include <string>
#include <vector>

// One clip of the game: the file it goes to (inside assets/sounds/, without extension) and
// its samples.
struct Recipe {
    std::string fileName;
    Synth::Samples (*make)();
};

// Short effects: wooden and glassy clicks, a whoosh, a chime.
const std::vector<Recipe>& EffectRecipes();
// The calm background track, a little over a minute and a half.
Synth::Samples MakeMusic();
