#pragma once

namespace Engine::UiShaderSources {

// One vertex shader for every UI program; positions are canvas world space.
inline constexpr const char* kVertex = R"(#version 300 es
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec2 a_local;
layout(location = 4) in vec2 a_halfSize;
layout(location = 5) in vec2 a_shape; // corner radius, glyph coverage flag
uniform mat4 u_viewProjection;
uniform mat4 u_worldToCanvas; // canvas world space to the canvas rectangle's own space
out vec2 v_uv;
out vec4 v_color;
out vec2 v_local;
out vec2 v_halfSize;
out vec2 v_shape;
out vec3 v_world;
out vec2 v_canvas;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    v_local = a_local;
    v_halfSize = a_halfSize;
    v_shape = a_shape;
    v_world = a_position;
    v_canvas = (u_worldToCanvas * vec4(a_position, 1.0)).xy;
    gl_Position = u_viewProjection * vec4(a_position, 1.0);
}
)";

// The fragment shader; each built-in UI shader is this source under one define
// (UI_ROUNDED, UI_MASK_HOLE, or none for the default). Material vectors are vec4s.
inline constexpr const char* kFragmentBody = R"(
precision highp float;
in vec2 v_uv;
in vec4 v_color;
in vec2 v_local;
in vec2 v_halfSize;
in vec2 v_shape;
in vec3 v_world;
in vec2 v_canvas;
uniform sampler2D u_texture;
out vec4 fragColor;

float RoundedBoxDistance(vec2 p, vec2 halfSize, float radius) {
    radius = clamp(radius, 0.0, min(halfSize.x, halfSize.y));
    vec2 q = abs(p) - halfSize + vec2(radius);
    return length(max(q, vec2(0.0))) + min(max(q.x, q.y), 0.0) - radius;
}

// 1 inside, 0 outside, a one-pixel ramp across the edge.
float Inside(float distance) {
    float width = max(fwidth(distance), 1e-4);
    return clamp(0.5 - distance / width, 0.0, 1.0);
}

vec4 Fill() {
    vec4 texel = texture(u_texture, v_uv);
    return v_shape.y > 0.5 ? vec4(v_color.rgb, v_color.a * texel.r) : v_color * texel;
}

#if defined(UI_ROUNDED)
uniform float _CornerRadius;
uniform float _BorderWidth;
uniform vec4 _BorderColor;
#elif defined(UI_MASK_HOLE)
uniform vec4 _Center;
uniform float _Slider;
uniform float _SliderX;
uniform float _SliderY;
uniform float _Softness;
#endif

void main() {
    vec4 color = Fill();
#if defined(UI_ROUNDED)
    float distance = RoundedBoxDistance(v_local, v_halfSize, _CornerRadius);
    if (_BorderWidth > 0.0) {
        vec4 border = vec4(_BorderColor.rgb, _BorderColor.a * v_color.a);
        color = mix(border, color, Inside(distance + _BorderWidth));
    }
    color.a *= Inside(distance);
#else
    if (v_shape.x > 0.0) color.a *= Inside(RoundedBoxDistance(v_local, v_halfSize, v_shape.x));
#endif
#if defined(UI_MASK_HOLE)
    vec2 offset = v_canvas - _Center.xy;
    float hole = (_SliderX > 0.0 && _SliderY > 0.0)
        ? RoundedBoxDistance(offset, vec2(_SliderX, _SliderY), 0.0)
        : length(offset) - _Slider;
    float softness = max(_Softness, fwidth(hole));
    color.a *= smoothstep(0.0, softness, hole);
#endif
    fragColor = color;
}
)";

} // namespace Engine::UiShaderSources
