#pragma once
#include <string>
#include <typeinfo>

namespace Engine {

// The C++ name of a type as a person writes it, with its namespaces ("Game::Bullet"), never
// the compiler's mangled form. The same reference for the same type for the process's life.
const std::string& ReadableTypeName(const std::type_info& type);

} // namespace Engine
