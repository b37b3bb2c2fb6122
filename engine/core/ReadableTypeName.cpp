/*
 * Demangles a type's name once and serves it from a locked cache afterwards; map nodes stay put on
 * a rehash, so returned references remain valid.
 */
#include "engine/core/ReadableTypeName.h"

#include <cxxabi.h>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <typeindex>
#include <unordered_map>

namespace Engine {

const std::string& ReadableTypeName(const std::type_info& type) {
    static std::mutex mutex;
    static std::unordered_map<std::type_index, std::string> names;
    const std::lock_guard lock(mutex);
    auto [entry, added] = names.try_emplace(std::type_index(type));
    if (added) {
        int status = 0;
        // __cxa_demangle returns malloc'd memory, hence free as the deleter.
        const std::unique_ptr<char, decltype(&std::free)> demangled(
            abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
        // On failure the raw name is cached.
        entry->second = status == 0 && demangled ? demangled.get() : type.name();
    }
    return entry->second;
}

} // namespace Engine
