/*
 * Holds the GLSL ES 3.00 sources of two programs, one that lights meshes and one that only writes
 * depth as seen from the light, with the attribute numbers both rely on. The depth written by the
 * second is what Visibility in the first compares against.
 */
#pragma once

namespace Engine {

// Attribute locations shared by the mesh shaders and the vertex layout of GpuMeshCache.
enum MeshAttribute : unsigned {
    // These numbers repeat the layout(location) values inside the shader strings. The compiler
    // does not link the two, so a change on one side needs the same change on the other.
    kPositionAttribute = 0,
    kNormalAttribute = 1,
    kColorAttribute = 2,
    kModelAttribute = 3, // a mat4: locations 3 to 6
    kTintAttribute = 7,
    kReceivesShadowAttribute = 8,
};

// Flat-shaded vertex colours under one directional light with PCF-filtered shadows.
inline constexpr const char* kLitVertexShader = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in mat4 aModel;
layout(location = 7) in vec4 aTint;
layout(location = 8) in float aReceivesShadow;

uniform mat4 uViewProjection;
uniform mat4 uLightViewProjection;
uniform float uShadowNormalOffset;

out vec3 vNormal;
out vec4 vColor;
out vec4 vLightSpace;
out float vReceivesShadow;

void main() {
    vec4 world = aModel * vec4(aPosition, 1.0);
    // Inverse transpose of rotation * scale: divide by the squared axis scales.
    vec3 axisScaleSquared = vec3(dot(aModel[0].xyz, aModel[0].xyz), dot(aModel[1].xyz, aModel[1].xyz),
                                 dot(aModel[2].xyz, aModel[2].xyz));
    vNormal = normalize(mat3(aModel) * (aNormal / axisScaleSquared));
    vColor = aColor * aTint;
    vLightSpace = uLightViewProjection * vec4(world.xyz + vNormal * uShadowNormalOffset, 1.0);
    vReceivesShadow = aReceivesShadow;
    gl_Position = uViewProjection * world;
}
)";

// Visibility maps light clip space from -1..1 to 0..1, so -0.5 becomes 0.25, and treats points
// outside the map as lit. With three of nine taps dark it returns 6/9; at strength 0.5 the mix
// then keeps about 0.83 of the directional light. Ambient light is not dimmed, and faces turned
// away skip the lookup because their diffuse term is already 0.
inline constexpr const char* kLitFragmentShader = R"(#version 300 es
precision highp float;
precision highp sampler2DShadow;

uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbientColor;
uniform float uShadowStrength;
uniform float uShadowTexelSize;
uniform sampler2DShadow uShadowMap;

in vec3 vNormal;
in vec4 vColor;
in vec4 vLightSpace;
in float vReceivesShadow;

out vec4 fragColor;

// 1 where lit, towards 0 in shadow; 3x3 taps of a linearly filtered comparison.
float Visibility() {
    vec3 p = vLightSpace.xyz / vLightSpace.w * 0.5 + 0.5;
    if (p.z >= 1.0 || any(lessThan(p.xy, vec2(0.0))) || any(greaterThan(p.xy, vec2(1.0)))) return 1.0;
    float lit = 0.0;
    for (int x = -1; x <= 1; ++x)
        for (int y = -1; y <= 1; ++y)
            lit += texture(uShadowMap, vec3(p.xy + vec2(float(x), float(y)) * uShadowTexelSize, p.z));
    return lit / 9.0;
}

void main() {
    vec3 normal = normalize(vNormal);
    float diffuse = max(dot(normal, -uLightDirection), 0.0);
    float shadow = 1.0;
    if (vReceivesShadow > 0.5 && uShadowStrength > 0.0 && diffuse > 0.0)
        shadow = mix(1.0, Visibility(), uShadowStrength);
    vec3 light = uAmbientColor + uLightColor * diffuse * shadow;
    fragColor = vec4(vColor.rgb * light, vColor.a);
}
)";

// Depth only, from the light.
inline constexpr const char* kShadowVertexShader = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 3) in mat4 aModel;
uniform mat4 uLightViewProjection;
void main() {
    gl_Position = uLightViewProjection * aModel * vec4(aPosition, 1.0);
}
)";

// The pass needs only the depth that rasterisation stores, but a GLSL ES program does not link
// without a fragment shader.
inline constexpr const char* kShadowFragmentShader = R"(#version 300 es
precision mediump float;
void main() {}
)";

} // namespace Engine
