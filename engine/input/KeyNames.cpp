/*
 * Looks a key name up in a short table by linear search, where several names may lead to the same
 * key.
 */
#include "engine/input/KeyNames.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace Engine {

namespace {

constexpr std::pair<std::string_view, Key> kKeyNames[] = {
    {"Escape", Key::Escape},       {"AC Back", Key::Escape}, {"Backspace", Key::Backspace},
    {"Return", Key::Enter},        {"Keypad Enter", Key::Enter},
};

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // std::tolower is undefined for negative values, which a plain char can hold, hence
               // the casts.
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

} // namespace

bool KeyFromName(std::string_view name, Key& key) {
    // On a miss the caller's key keeps its old value.
    for (const auto& [keyName, value] : kKeyNames) {
        if (SameIgnoringCase(keyName, name)) {
            key = value;
            return true;
        }
    }
    return false;
}

} // namespace Engine
