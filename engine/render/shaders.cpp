// GLSL sources of the engine's shaders, written so that only the #version line differs
// between desktop GL 3.3 and GLES 3.0 (gpu.cpp prepends it, the precision and the keywords).
#include "engine/render/shaders.h"

#include <map>

namespace engine::render::shaders {

namespace {

// The scene's shaders light per vertex: the art is flat-shaded (a face's vertices share its
// normal), so per-vertex light is the same picture, and on a software rasterizer every
// instruction saved per pixel counts. Fog follows the depth along the view: that is linear
// across a triangle, so the vertices compute it and a pixel only clamps and mixes, exactly
// however wide the ground's triangles are.
constexpr const char* kFogVertex = R"(
uniform mat4 uViewProj;
uniform vec2 uFogRange;
out float vFog;
out vec4 vColor;
out vec2 vUv;
// 1 before the fog starts, 0 at its end and beyond, from the clip position's w (the depth).
float FogAt(vec4 clip) {
    return (uFogRange.y - clip.w) / max(uFogRange.y - uFogRange.x, 0.001);
}
)";

constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUv;
uniform mat4 uModel;
#ifdef LIT
uniform mat3 uNormalMatrix;
uniform vec3 uToSun;
uniform vec3 uSunColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientEquator;
uniform vec3 uAmbientGround;
out vec3 vLight;
vec3 Ambient(vec3 n) {
    return n.y > 0.0 ? mix(uAmbientEquator, uAmbientSky, n.y)
                     : mix(uAmbientEquator, uAmbientGround, -n.y);
}
#endif
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
#ifdef LIT
    vec3 n = normalize(uNormalMatrix * aNormal);
    vLight = Ambient(n) + uSunColor * max(dot(n, uToSun), 0.0);
#endif
    vColor = aColor;
    vUv = aUv;
    gl_Position = uViewProj * world;
    vFog = FogAt(gl_Position);
}
)";

// Shared by the scene's fragment shaders: fog, texture and soft disc. The alpha written is
// uAlphaOut.x * alpha + uAlphaOut.y: the surface's alpha for blending, or, for an opaque
// surface drawn for the bloom, 1 less its glow (what does not glow stays opaque).
constexpr const char* kSurfaceCommon = R"(
in float vFog;
in vec4 vColor;
in vec2 vUv;
uniform vec4 uColor;
uniform vec3 uFogColor;
uniform vec2 uAlphaOut;
#ifdef TEXTURED
uniform sampler2D uMainTex;
#endif
out vec4 fragColor;
vec4 Albedo(vec4 vertexColor, vec2 uv) {
    vec4 c = vertexColor * uColor;
#ifdef TEXTURED
    c *= texture(uMainTex, uv);
#endif
#ifdef SOFT_DISC
    float r = length(uv * 2.0 - 1.0);
    c.a *= 1.0 - smoothstep(0.15, 1.0, r);
#endif
    return c;
}
vec3 Fog(vec3 c) {
#ifndef NO_FOG
    c = mix(uFogColor, c, clamp(vFog, 0.0, 1.0));
#endif
    return c;
}
float AlphaOut(float a) { return a * uAlphaOut.x + uAlphaOut.y; }
)";

constexpr const char* kLitFragment = R"(
in vec3 vLight;
#ifdef EMISSION
uniform vec3 uEmission;
#endif
void main() {
    vec4 albedo = Albedo(vColor, vUv);
    vec3 c = albedo.rgb * vLight;
#ifdef EMISSION
    c += uEmission;
#endif
    fragColor = vec4(Fog(c), AlphaOut(albedo.a));
}
)";

constexpr const char* kUnlitFragment = R"(
void main() {
    vec4 albedo = Albedo(vColor, vUv);
    fragColor = vec4(Fog(albedo.rgb), AlphaOut(albedo.a));
}
)";

constexpr const char* kParticleVertex = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aCenterSize;
layout(location = 2) in vec4 aColor;
uniform mat4 uModel;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
uniform vec2 uNearFade;
void main() {
    vec3 center = (uModel * vec4(aCenterSize.xyz, 1.0)).xyz;
    // A particle the camera flies through would fill the screen with a smudge: it fades out
    // over the last metres before the lens, and one gone entirely leaves the view unrasterized.
    float depth = (uViewProj * vec4(center, 1.0)).w;
    float fade = clamp((depth - uNearFade.x) / (uNearFade.y - uNearFade.x), 0.0, 1.0);
    vec3 world = center + (uCameraRight * aCorner.x + uCameraUp * aCorner.y) * aCenterSize.w;
    vColor = vec4(aColor.rgb, aColor.a * fade);
    vUv = aCorner + 0.5;
    gl_Position = fade > 0.0 ? uViewProj * vec4(world, 1.0) : vec4(2.0, 2.0, 2.0, 1.0);
    vFog = FogAt(gl_Position);
}
)";

constexpr const char* kParticleFragment = R"(
void main() {
    vec4 albedo = Albedo(vColor, vUv);
#ifndef TEXTURED
    float r = length(vUv * 2.0 - 1.0);
    albedo.a *= 1.0 - smoothstep(0.3, 1.0, r);
#endif
    fragColor = vec4(Fog(albedo.rgb), AlphaOut(albedo.a));
}
)";

constexpr const char* kUiVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreenSize;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition / uScreenSize * 2.0 - 1.0, 0.0, 1.0);
}
)";

constexpr const char* kUiFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uMainTex;
out vec4 fragColor;
void main() { fragColor = vColor * texture(uMainTex, vUv); }
)";

// One triangle covering the screen, from gl_VertexID alone (the sky's is the same triangle).
constexpr const char* kFullScreenVertex = R"(
out vec2 vUv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 1.0, 1.0);
}
)";

// The sky's colour follows the height of the view direction. The direction through a pixel
// (the far plane's point, homogeneous, from the eye) is linear across the screen, so the
// vertices work it out and a pixel only normalizes its height.
constexpr const char* kSkyVertex = R"(
uniform mat4 uInverseViewProj;
out vec3 vFar;
void main() {
    vec2 ndc = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vFar = (uInverseViewProj * vec4(ndc, 1.0, 1.0)).xyz;
    gl_Position = vec4(ndc, 1.0, 1.0);
}
)";

constexpr const char* kSkyFragment = R"(
in vec3 vFar;
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
uniform vec3 uSkyBottom;
out vec4 fragColor;
void main() {
    float up = vFar.y * inversesqrt(dot(vFar, vFar));
    vec3 c = up > 0.0 ? mix(uSkyHorizon, uSkyTop, smoothstep(0.0, 0.35, up))
                      : mix(uSkyHorizon, uSkyBottom, smoothstep(0.0, 0.3, -up));
    fragColor = vec4(c, 1.0);  // opaque, and it does not glow
}
)";

// What glows: the scene's alpha holds 1 less each opaque surface's glow; of that glow, the part
// brighter than the threshold.
constexpr const char* kBrightFragment = R"(
in vec2 vUv;
uniform sampler2D uSource;
uniform float uThreshold;
out vec4 fragColor;
void main() {
    vec4 c = texture(uSource, vUv);
    float lum = max(c.r, max(c.g, c.b));
    float k = max(lum - uThreshold, 0.0) / max(1.0 - uThreshold, 0.001);
    fragColor = vec4(c.rgb * (k * (1.0 - c.a)), 1.0);
}
)";

// Separable 9-tap Gaussian; uStep is one texel times the radius along the blur axis.
constexpr const char* kBlurFragment = R"(
in vec2 vUv;
uniform sampler2D uSource;
uniform vec2 uStep;
out vec4 fragColor;
void main() {
    vec3 c = texture(uSource, vUv).rgb * 0.2270270;
    c += texture(uSource, vUv + uStep * 1.3846154).rgb * 0.3162162;
    c += texture(uSource, vUv - uStep * 1.3846154).rgb * 0.3162162;
    c += texture(uSource, vUv + uStep * 3.2307692).rgb * 0.0702703;
    c += texture(uSource, vUv - uStep * 3.2307692).rgb * 0.0702703;
    fragColor = vec4(c, 1.0);
}
)";

constexpr const char* kCompositeFragment = R"(
in vec2 vUv;
uniform sampler2D uSource;
uniform sampler2D uBloom;
uniform float uIntensity;
out vec4 fragColor;
void main() {
    vec3 c = texture(uSource, vUv).rgb + texture(uBloom, vUv).rgb * uIntensity;
    fragColor = vec4(c, 1.0);
}
)";

std::string Fogged(const char* body) {
    return std::string(kFogVertex) + body;
}
std::string Surface(const char* body) {
    return std::string(kSurfaceCommon) + body;
}

}  // namespace

const Source* Find(const std::string& name) {
    static const std::map<std::string, Source> sources = {
        {"lit", {"#define LIT\n" + Fogged(kMeshVertex), Surface(kLitFragment)}},
        {"unlit", {Fogged(kMeshVertex), Surface(kUnlitFragment)}},
        {"particles", {Fogged(kParticleVertex), Surface(kParticleFragment)}},
        {"ui", {kUiVertex, kUiFragment}},
        {"sky", {kSkyVertex, kSkyFragment}},
        {"bright", {kFullScreenVertex, kBrightFragment}},
        {"blur", {kFullScreenVertex, kBlurFragment}},
        {"composite", {kFullScreenVertex, kCompositeFragment}},
    };
    auto it = sources.find(name);
    return it == sources.end() ? nullptr : &it->second;
}

}  // namespace engine::render::shaders
