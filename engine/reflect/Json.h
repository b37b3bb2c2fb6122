#pragma once
#include <nlohmann/json.hpp>

namespace Engine {

// JSON that keeps members in the order they were written: records and prefabs read
// in the order their fields are declared.
using Json = nlohmann::ordered_json;

} // namespace Engine
