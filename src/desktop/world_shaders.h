/*
 * Pairs of GLSL 3.30 vertex and fragment stages that draw a frame, held as strings the renderer
 * builds into programs. A fragment stage reads what its vertex stage writes by name, type and
 * flatness, so the two must change together or the program does not link. The depth pair fills the
 * shadow map the lit fragment compares against, and the sky pair fills the pixels the world left
 * at the far plane. The screen triangle then gives the edge smoothing its picture coordinates. The
 * lit and sky fragments paste in the same sky text, but only the sky one reads the two sun
 * uniforms.
 */
#pragma once
// The GLSL sources of the world renderer: the lit model (shadows, sky reflection, facade patterns, emission,
// fog), the sky behind everything, the shadow depth pass, the camera-facing line ribbons and the edge
// smoothing that puts the finished picture on the window.

namespace desktop::shaders {

// Sky, fog and reflections share one picture of the sky, so that a car's sheen matches what is behind it.
#define CITYDRIVE_SKY_GLSL                                                                  \
  "uniform vec3 uSkyZenith;\n"                                                              \
  "uniform vec3 uSkyHorizon;\n"                                                             \
  "uniform vec3 uSkyGround;\n"                                                              \
  "uniform vec3 uSunDirection;\n"                                                           \
  "uniform vec3 uSunColor;\n"                                                               \
  "vec3 skyGradient(vec3 d, float ground) {\n"                                              \
  "  float t = clamp(d.y, -1.0, 1.0);\n"                                                    \
  "  return t >= 0.0 ? mix(uSkyHorizon, uSkyZenith, sqrt(t))\n"                             \
  "                  : mix(uSkyHorizon, uSkyGround, clamp(-t * 5.0, 0.0, 1.0) * ground);\n" \
  "}\n"

// World position, normal and local position go on separately because the fragment stage needs
// each. Lighting and shadows work in world space, while a livery is laid by vLocal, taken before
// uModel, so it stays put on a moving body. The normal has its own matrix, since uneven scaling
// would tilt it, and is normalised later, per pixel. The surface's x and y scale the material's
// smoothness and metallic, and z competes with its emission, the larger winning. The pattern
// number arrives as a byte scaled to 0..1: 2 comes as 2/255, becomes 2.5 and is cut to 2; the
// added half absorbs rounding error.
inline const char* kLitVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aSurface;
layout(location = 4) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uNormalMatrix;
uniform mat4 uViewProj;
out vec3 vWorld;
out vec3 vNormal;
// Colour and surface are the same all over a face, so they are not interpolated.
flat out vec4 vColor;
flat out vec3 vSurface;
flat out int vPattern;
out vec2 vUv;
out vec3 vLocal;
// An item drawn again over its own depth (where a projector's light lands) must land on the same depths in
// every variant.
invariant gl_Position;
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vLocal = aPosition;
  vWorld = world.xyz;
  vNormal = mat3(uNormalMatrix) * aNormal;
  vColor = aColor;
  vSurface = aSurface.xyz;
  vPattern = int(aSurface.w * 255.0 + 0.5);
  vUv = aUv;
  gl_Position = uViewProj * world;
}
)";

// The lit model is built in variants: a software renderer runs every branch of a shader for every pixel, so
// what an item cannot use (a livery, window rows, the shadow map beyond its reach, projectors, a reflection
// on a surface too rough for one) is left out of its program rather than skipped at run time. The renderer
// puts the defines of LIT_LIVERY, LIT_FACADE, LIT_SHADOWS, LIT_PROJECTORS and LIT_GLOSS after the first
// line.
inline const char* kLitFragment = "#version 330 core\n" CITYDRIVE_SKY_GLSL R"(
in vec3 vWorld;
in vec3 vNormal;
flat in vec4 vColor;
flat in vec3 vSurface;
flat in int vPattern;
in vec2 vUv;
in vec3 vLocal;
out vec4 oColor;
uniform vec4 uColor;
uniform int uHasMainTex;
uniform sampler2D uMainTex;
uniform vec3 uMainTexMin;
uniform vec3 uMainTexSize;
uniform float uSmoothness;
uniform float uMetallic;
uniform float uEmission;
uniform int uLit;
uniform vec3 uEye;
uniform vec3 uCameraForward;
uniform vec3 uAmbient;
uniform int uHasLight;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform float uNight;
uniform vec3 uFogColor;
uniform float uFogDensity;
uniform float uEnvFloor;
uniform int uCascades;
uniform sampler2DArrayShadow uShadowMap;
uniform mat4 uLightViewProj[4];
uniform float uSplitFar[4];
uniform float uTexelSize[4];
uniform int uProjectors;
uniform mat4 uProjectorViewProj[4];
uniform vec4 uProjectorColor[4];
// A projector with a picture throws light (a neon glow under a car); one without paints its colour on.
uniform int uProjectorLight[4];
uniform vec4 uProjectorSphere[4];
// The projectors that can reach the item being drawn, one bit each.
uniform int uProjectorMask;
uniform sampler2D uProjectorTex0;
uniform sampler2D uProjectorTex1;
uniform sampler2D uProjectorTex2;
uniform sampler2D uProjectorTex3;

// Samplers are named one by one: GLSL 3.30 indexes a sampler array only by a constant.
float projectorPicture(int i, vec2 uv) {
  if (i == 0) return texture(uProjectorTex0, uv).r;
  if (i == 1) return texture(uProjectorTex1, uv).r;
  if (i == 2) return texture(uProjectorTex2, uv).r;
  return texture(uProjectorTex3, uv).r;
}

float lightVisible(vec3 n) {
#ifndef LIT_SHADOWS
  return 1.0;
#endif
  if (uCascades == 0) return 1.0;
  float depth = dot(vWorld - uEye, uCameraForward);
  int c = -1;
  for (int i = 0; i < uCascades; ++i) {
    if (depth < uSplitFar[i]) { c = i; break; }
  }
  if (c < 0) return 1.0;
  vec4 p = uLightViewProj[c] * vec4(vWorld + n * uTexelSize[c] * 1.5, 1.0);
  vec3 q = p.xyz / p.w * 0.5 + 0.5;
  if (q.x < 0.0 || q.x > 1.0 || q.y < 0.0 || q.y > 1.0 || q.z > 1.0) return 1.0;
  return texture(uShadowMap, vec4(q.xy, float(c), q.z - 0.0015));
}

// A cheap hash of a window's cell: arithmetic only, since a sine per pixel costs a software renderer dearly.
float hash(vec2 p) {
  vec3 q = fract(vec3(p.xyx) * 0.1031);
  q += dot(q, q.yzx + 33.33);
  return fract((q.x + q.y) * q.z);
}

// Window rows and shop fronts drawn from the wall's own coordinates (metres along and up), so that no
// texture has to be stored or sampled.
void facade(inout vec3 base, inout float smoothness, inout vec3 glow) {
#ifndef LIT_FACADE
  return;
#endif
  vec2 cell = vPattern == 2 ? vec2(2.6, 3.0) : vec2(3.2, 3.5);
  if (vPattern == 3) cell = vec2(4.5, 4.0);
  vec2 id = floor(vUv / cell);
  vec2 f = fract(vUv / cell);
  float inside;
  if (vPattern == 3) {
    inside = step(0.06, f.x) * step(f.x, 0.94) * step(0.04, f.y) * step(f.y, 0.7);
    float awning = step(0.74, f.y) * step(f.y, 0.86);
    if (awning > 0.5) base = mix(vec3(0.75, 0.18, 0.12), vec3(0.15, 0.45, 0.3), step(0.5, hash(id + 3.1)));
  } else if (vPattern == 2) {
    inside = step(0.22, f.x) * step(f.x, 0.78) * step(0.3, f.y) * step(f.y, 0.82);
  } else {
    inside = step(0.08, f.x) * step(f.x, 0.92) * step(0.25, f.y) * step(f.y, 0.88);
  }
  if (inside < 0.5) return;
  float h = hash(id);
  base = mix(vec3(0.1, 0.13, 0.17), vec3(0.22, 0.28, 0.34), h);
  smoothness = 0.92;
  float lit = vPattern == 3 ? 1.0 : step(0.5, h);
  glow = mix(vec3(1.0, 0.78, 0.45), vec3(0.75, 0.85, 1.0), step(0.8, h)) * lit * (vPattern == 3 ? 0.7 : 0.5);
}

void main() {
  vec3 base = clamp(uColor.rgb * vColor.rgb, 0.0, 1.0);
  // A livery is laid along the body's length and up its sides.
#ifdef LIT_LIVERY
  if (uHasMainTex != 0) {
    vec3 t = (vLocal - uMainTexMin) / uMainTexSize;
    base *= texture(uMainTex, vec2(t.z, t.y)).rgb;
  }
#endif
  float alpha = clamp(uColor.a * vColor.a, 0.0, 1.0);
  float dist = length(uEye - vWorld);
  float fog = 1.0 - exp(-max(dist - 25.0, 0.0) * uFogDensity);
  if (uLit == 0) { oColor = vec4(mix(base, uFogColor, fog), alpha); return; }
  vec3 n = normalize(vNormal);
  vec3 v = (uEye - vWorld) / max(dist, 1e-4);
  // Faces are drawn from both sides; light the side the camera sees.
  if (dot(n, v) < 0.0) n = -n;
  float metallic = clamp(uMetallic * vSurface.y, 0.0, 1.0);
  float smoothness = clamp(uSmoothness * vSurface.x, 0.0, 1.0);
  vec3 glow = base * max(vSurface.z, uEmission);
  if (vPattern > 0) facade(base, smoothness, glow);
  // Metallic paint keeps some of its base coat under the flakes: deeper, not black.
  vec3 diffuse = base * (1.0 - 0.6 * metallic);
  vec3 specular = mix(vec3(0.04), base, metallic);
  vec3 color = uAmbient * (0.75 + 0.25 * n.y) * (diffuse + specular * 0.5);
  if (uHasLight != 0) {
    vec3 l = -uLightDirection;
    float ndl = max(dot(n, l), 0.0);
    float shininess = exp2(10.0 * smoothness + 1.0);
    vec3 h = normalize(l + v);
    float highlight = pow(max(dot(n, h), 0.0), shininess) * (shininess + 8.0) / 25.0;
    color += uLightColor * ndl * lightVisible(n) * (diffuse + specular * highlight);
  }
  // The sky seen in the surface: strong at grazing angles (fresnel), and tinted by the paint when metallic.
  float gloss = smoothness * smoothness;
#ifdef LIT_GLOSS
  if (gloss > 0.5) {
    float k = 1.0 - max(dot(n, v), 0.0);
    float k2 = k * k;
    float fresnel = 0.04 + 0.96 * k2 * k2 * k;
    vec3 env = max(skyGradient(reflect(-v, n), 1.0), vec3(uEnvFloor));
    color = mix(color, env * mix(vec3(1.0), base, metallic), clamp(fresnel * gloss, 0.0, 1.0));
    color += env * base * metallic * gloss * 0.35;
  }
#endif
  // Lamps and windows shine by themselves: faintly by day, fully at night.
  color += glow * (0.15 + uNight);
#ifdef LIT_PROJECTORS
  for (int i = 0; i < uProjectors; ++i) {
    if ((uProjectorMask & (1 << i)) == 0) continue;
    vec3 away = vWorld - uProjectorSphere[i].xyz;
    if (dot(away, away) > uProjectorSphere[i].w) continue;
    vec4 p = uProjectorViewProj[i] * vec4(vWorld, 1.0);
    if (p.w <= 0.0) continue;
    vec3 q = p.xyz / p.w;
    float r = length(q.xy);
    if (r > 1.0 || abs(q.z) > 1.0) continue;
    if (uProjectorLight[i] != 0) {
      float light = projectorPicture(i, q.xy * 0.5 + 0.5);
      color += uProjectorColor[i].rgb * (base * (0.6 + 1.4 * uNight) + 0.25) * light;
      continue;
    }
    color = mix(color, uProjectorColor[i].rgb, clamp(uProjectorColor[i].a, 0.0, 1.0) * (1.0 - smoothstep(0.7, 1.0, r)));
  }
#endif
  oColor = vec4(mix(color, uFogColor, fog), alpha);
}
)";

// The corners come from gl_VertexID alone, so the draw needs three vertices and a bound vertex
// array but no buffer: ids 0, 1 and 2 give (-1,-1), (3,-1) and (-1,3), which cover the whole
// screen. Depth lands on exactly 1.0, so over a depth buffer cleared to 1.0 the test must let
// equal values pass, or no sky appears. Because p runs from -1 to 1 across the view, uRight and
// uUp must already be scaled to half the view's width and height at the distance of uForward. The
// direction is left unnormalised so that it interpolates linearly.
inline const char* kSkyVertex = R"(#version 330 core
uniform vec3 uRight;
uniform vec3 uUp;
uniform vec3 uForward;
out vec3 vDirection;
void main() {
  // One triangle that covers the screen, at the far plane: drawn after the world, it fills only what the
  // world left empty.
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vDirection = uForward + p.x * uRight + p.y * uUp;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

// uSunDirection must be a unit vector pointing towards the sun, the opposite sense to the lit
// shader's uLightDirection, which is negated there before use. The disc is cut by cosine: full
// inside about 1.4 degrees (0.9997) and gone by about 2 degrees (0.9994). The halo is the cosine
// to the twelfth power, so 30 degrees away it adds about 0.18 * 0.22 = 0.04 of the sun's colour.
// Clamping s at zero matters because an even power would put a second halo opposite the sun.
// Passing 0 for the ground keeps the horizon colour below the horizon, so uSkyGround has no effect
// here.
inline const char* kSkyFragment = "#version 330 core\n" CITYDRIVE_SKY_GLSL R"(
in vec3 vDirection;
out vec4 oColor;
void main() {
  vec3 d = normalize(vDirection);
  float s = max(dot(d, uSunDirection), 0.0);
  float s2 = s * s, s4 = s2 * s2, s8 = s4 * s4, s12 = s8 * s4;
  // A sun disc with a soft halo.
  vec3 sun = uSunColor * (smoothstep(0.9994, 0.9997, s) * 4.0 + s12 * 0.22);
  oColor = vec4(skyGradient(d, 0.0) + sun, 1.0);
}
)";

// Reads just the position, at the same location as the lit shader, so a mesh's vertex array serves
// both. uViewProj is here the light's matrix for one shadow slice and must equal the
// uLightViewProj entry the lit pass uses for that layer, or shadows shift away from their casters.
// No bias is added at this stage: the lit shader moves its lookup point 1.5 shadow texels along
// the normal (0.15 units for a texel of 0.1) and takes 0.0015 off the depth it compares. A change
// to what is stored here has to be balanced there.
inline const char* kDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uViewProj;
void main() { gl_Position = uViewProj * uModel * vec4(aPosition, 1.0); }
)";

// The body is empty because depth is written by the rasteriser, without any shader output. With no
// colour output declared, this program can draw into a target that has depth alone. Adding a
// discard or a write to gl_FragDepth would also stop the driver from rejecting hidden pixels
// early.
inline const char* kDepthFragment = R"(#version 330 core
void main() {}
)";

// There is no model matrix and no eye position here, so the ribbon's corners must arrive in world
// space, already widened and turned to the camera; a ribbon built for one view is wrong for
// another. Location 1 holds the colour, where the mesh layout has its normal, so lines need a
// vertex array of their own. The colour is not flat, so it blends along the ribbon: alpha 1 at one
// end and 0 at the other gives 0.5 halfway.
inline const char* kLineVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProj;
out vec4 vColor;
void main() {
  vColor = aColor;
  gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

// Clamping comes after interpolation, so a colour beyond 1 at a vertex stretches the bright part:
// from 2 to 0 along a ribbon, the first half stays at 1 and the fade starts at the middle. Light
// and fog play no part, so a line keeps its colour at any distance. Alpha is passed on and takes
// effect only where blending is enabled.
inline const char* kLineFragment = R"(#version 330 core
in vec4 vColor;
out vec4 oColor;
void main() { oColor = clamp(vColor, 0.0, 1.0); }
)";

// Uses the sky's vertex-id triangle, but its corners carry picture coordinates (0,0), (2,0) and
// (0,2), so the visible part runs from 0 to 1. Depth is 0.5 rather than the far plane, so a depth
// test left on could reject the picture. At equal sizes each window pixel meets the middle of its
// own texel: with a width of 100, the first pixel has 0.005, which times 100 is 0.5 and cuts to
// texel 0. The smoothing stage relies on this for its whole-texel reads, and needs uTexel to be
// one over the picture's size for its blended ones.
inline const char* kPresentVertex = R"(#version 330 core
out vec2 vUv;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  vUv = p;
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Smooths stair-stepped edges from the picture alone: where the brightness changes sharply, the pixel is
// blended along the edge's direction. Flat areas, most of the screen, take the early exit, which costs a
// software renderer far less than drawing every pixel twice with multisampling. The test for an edge reads
// whole texels, which skips the filtering a software renderer pays for on every read; only a picture drawn at
// another size than the window needs its middle read filtered.
inline const char* kEdgeSmoothFragment = R"(#version 330 core
in vec2 vUv;
out vec4 oColor;
uniform sampler2D uPicture;
uniform vec2 uTexel;
uniform bool uScaled;
float luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
vec3 at(vec2 offset) { return texture(uPicture, vUv + offset * uTexel).rgb; }
void main() {
  ivec2 size = textureSize(uPicture, 0);
  ivec2 p = clamp(ivec2(vUv * vec2(size)), ivec2(0), size - 1);
  ivec2 hi2 = size - 1;
  vec3 m = uScaled ? texture(uPicture, vUv).rgb : texelFetch(uPicture, p, 0).rgb;
  float lm = luma(m);
  float nw = luma(texelFetch(uPicture, clamp(p + ivec2(-1, -1), ivec2(0), hi2), 0).rgb);
  float ne = luma(texelFetch(uPicture, clamp(p + ivec2(1, -1), ivec2(0), hi2), 0).rgb);
  float sw = luma(texelFetch(uPicture, clamp(p + ivec2(-1, 1), ivec2(0), hi2), 0).rgb);
  float se = luma(texelFetch(uPicture, clamp(p + ivec2(1, 1), ivec2(0), hi2), 0).rgb);
  float lo = min(lm, min(min(nw, ne), min(sw, se)));
  float hi = max(lm, max(max(nw, ne), max(sw, se)));
  if (hi - lo < max(0.04, hi * 0.15)) { oColor = vec4(m, 1.0); return; }
  vec2 dir = vec2(-((nw + ne) - (sw + se)), (nw + sw) - (ne + se));
  float reduce = max((nw + ne + sw + se) * 0.03125, 1.0 / 128.0);
  dir = clamp(dir / (min(abs(dir.x), abs(dir.y)) + reduce), -8.0, 8.0);
  vec3 near = 0.5 * (at(dir * (1.0 / 3.0 - 0.5)) + at(dir * (2.0 / 3.0 - 0.5)));
  vec3 wide = near * 0.5 + 0.25 * (at(dir * -0.5) + at(dir * 0.5));
  float lw = luma(wide);
  oColor = vec4(lw < lo || lw > hi ? near : wide, 1.0);
}
)";

#undef CITYDRIVE_SKY_GLSL

}  // namespace desktop::shaders
