#pragma once
#include "engine/reflect/Json.h"

#include <string>
#include <string_view>

namespace Engine {

// The text of json.dump(indent), byte for byte, with each long string of plain ASCII escaped by
// a quick pass of our own instead of the library's byte-by-byte UTF-8 check (or copied, when its
// literal was offered): a record holding a text of hundreds of kilobytes then costs about a copy.
// Takes the tree, as it moves those strings out of it. Throws as dump does on text that is no UTF-8.
std::string JsonText(Json json, int indent = -1);

// A long text whose string literal (quotes included) its maker keeps up to date at every change,
// as the board's map string is: JsonText writes that literal for a string equal to the text
// (compared in full) instead of escaping it again. The latest offer replaces the one before.
// Main thread only, like the saves.
void OfferLiteral(std::string text, std::string literal);

// How deep arrays and objects may nest in a text read from a file. The library copies and frees
// trees recursively, so a small file nested tens of thousands deep would overflow the stack.
constexpr int kMaxJsonDepth = 64;

// Parses text as one JSON value once a scan has found its arrays and objects nested at most
// maxDepth deep. False, with why in error, when they nest deeper or the text is no JSON.
bool ParseJsonWithin(std::string_view text, Json& json, std::string& error, int maxDepth = kMaxJsonDepth);

} // namespace Engine
