#pragma once
#include <glm/vec2.hpp>

namespace Engine {

// Size of what the game draws into, in pixels (the drawable, not window points). The
// platform sets it when it starts and whenever the drawable changes.
class Screen {
public:
    static int widthPixels() { return size_.x; }
    static int heightPixels() { return size_.y; }
    static glm::ivec2 sizePixels() { return size_; }
    static void SetSizePixels(glm::ivec2 size) { size_ = size; }

private:
    static inline glm::ivec2 size_{540, 960};
};

} // namespace Engine
