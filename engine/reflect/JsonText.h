#pragma once
#include "engine/reflect/Json.h"

#include <string>

namespace Engine {

// The text of json.dump(indent), byte for byte, with each long string of plain ASCII escaped by
// one quick pass instead of the library's byte-by-byte UTF-8 check: a record holding a text of
// hundreds of kilobytes then costs about a copy of it. Takes the tree, as it moves those
// strings out of it. Throws as dump does on text that is no UTF-8.
std::string JsonText(Json json, int indent = -1);

} // namespace Engine
