/*
 * Applies bloom and blur to the window's framebuffer, number 0. Both first scale the picture down
 * into small textures, which ensure() creates on first use and again when the size changes. Blur
 * works by blits alone, while bloom draws a full-screen triangle with two programs. The helpers
 * leave other framebuffers bound, so apply() binds the window's again at the end.
 */
#include "desktop/screen_effects_pass.h"

#include <algorithm>
#include <cmath>

#include "engine/screen_effects.h"

namespace desktop {

namespace {

// One triangle that covers the screen, made from the vertex index alone.
const char* kFullScreenVertex = R"(#version 330 core
out vec2 uv;
void main() {
  vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);
  uv = p;
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The parts brighter than the threshold, softened over a 5 x 5 neighbourhood.
const char* kBrightFragment = R"(#version 330 core
in vec2 uv;
out vec4 colour;
uniform sampler2D source;
uniform float threshold;
uniform vec2 texel;
void main() {
  vec3 sum = vec3(0.0);
  float weight = 0.0;
  for (int y = -2; y <= 2; ++y) {
    for (int x = -2; x <= 2; ++x) {
      float w = 1.0 / (1.0 + float(x * x + y * y));
      vec3 c = texture(source, uv + vec2(x, y) * texel * 1.5).rgb;
      float luma = dot(c, vec3(0.299, 0.587, 0.114));
      sum += c * max(luma - threshold, 0.0) / max(luma, 1e-4) * w;
      weight += w;
    }
  }
  colour = vec4(sum / weight, 1.0);
}
)";

const char* kCopyFragment = R"(#version 330 core
in vec2 uv;
out vec4 colour;
uniform sampler2D source;
uniform float gain;
void main() { colour = vec4(texture(source, uv).rgb * gain, 1.0); }
)";

// Linear filtering does the softening: when a side is halved, each new pixel blends its
// neighbours. Both framebuffer bindings are left changed.
void blit(GLuint from, int fw, int fh, GLuint to, int tw, int th) {
  glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to);
  glBlitFramebuffer(0, 0, fw, fh, 0, 0, tw, th, GL_COLOR_BUFFER_BIT, GL_LINEAR);
}

}  // namespace

std::unique_ptr<ScreenEffectsPass> ScreenEffectsPass::create(std::string& error) {
  auto p = std::unique_ptr<ScreenEffectsPass>(new ScreenEffectsPass());
  p->bright_ = GlProgram::build("bloom bright pass", kFullScreenVertex, kBrightFragment, error);
  if (!p->bright_) return nullptr;
  p->copy_ = GlProgram::build("bloom add", kFullScreenVertex, kCopyFragment, error);
  if (!p->copy_) return nullptr;
  // Holds no attributes, but the core profile draws nothing without a vertex array bound.
  glGenVertexArrays(1, &p->vao_);
  return p;
}

ScreenEffectsPass::~ScreenEffectsPass() {
  for (Texture& t : steps_) release(t);
  release(brightSource_);
  release(brightSoft_);
  glDeleteVertexArrays(1, &vao_);
}

// Makes `t` a render target of this size, at least 1 x 1, and reports whether it can be used. New
// contents are undefined, so callers must fill it before reading it.
bool ScreenEffectsPass::ensure(Texture& t, int width, int height) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  if (t.fbo && t.width == width && t.height == height) return true;
  release(t);
  t.width = width;
  t.height = height;
  glGenTextures(1, &t.texture);
  glBindTexture(GL_TEXTURE_2D, t.texture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // The bright pass samples up to three texels past the border; repeating would bring in light
  // from the opposite edge.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glGenFramebuffers(1, &t.fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.texture, 0);
  bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  // Clearing the entry makes the next call try again.
  if (!ok) release(t);
  return ok;
}

// Also fine for an entry never created, since GL ignores the name 0. The reset keeps ensure() from
// taking the old size for a live texture.
void ScreenEffectsPass::release(Texture& t) {
  glDeleteFramebuffers(1, &t.fbo);
  glDeleteTextures(1, &t.texture);
  t = Texture{};
}

void ScreenEffectsPass::apply(const engine::World& world, int width, int height) {
  if (width <= 0 || height <= 0) return;
  // Bloom goes first, so that a blur softens its glow as well.
  if (const engine::Bloom* b = engine::Bloom::current(world))
    bloom(std::clamp(b->intensity, 0.0f, 4.0f), std::clamp(b->threshold, 0.0f, 1.0f), width, height);
  if (float strength = engine::ScreenBlur::current(world); strength > 0) blur(strength, width, height);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, width, height);
}

// Strength 0.3 gives one step, 0.5 two and 1 three, the most steps_ has room for.
void ScreenEffectsPass::blur(float strength, int width, int height) {
  // Each step halves the picture; a stronger blur goes further down before coming back up.
  int depth = std::clamp(static_cast<int>(std::ceil(strength * 3)), 1, 3);
  int w = width, h = height;
  GLuint from = 0;
  for (int i = 0; i < depth; ++i) {
    Texture& t = steps_[static_cast<size_t>(i)];
    // Nothing has been written to the window yet, so a failure leaves the picture sharp but whole.
    if (!ensure(t, w / 2, h / 2)) return;
    blit(from, w, h, t.fbo, t.width, t.height);
    from = t.fbo;
    w = t.width;
    h = t.height;
  }
  // Starts above the smallest step, which `from` already holds, and overwrites the larger ones. At
  // depth 3 a 1280 x 720 window goes 640, 320, 160, 320, 640 and back to 1280 wide; at depth 1
  // this loop does not run.
  for (int i = depth - 2; i >= 0; --i) {
    Texture& t = steps_[static_cast<size_t>(i)];
    blit(from, w, h, t.fbo, t.width, t.height);
    from = t.fbo;
    w = t.width;
    h = t.height;
  }
  blit(from, w, h, 0, width, height);
}

void ScreenEffectsPass::bloom(float intensity, float threshold, int width, int height) {
  // Two textures are needed because the bright pass cannot read the one it draws into.
  if (!ensure(brightSource_, width / 4, height / 4) || !ensure(brightSoft_, width / 4, height / 4)) return;
  blit(0, width, height, brightSource_.fbo, brightSource_.width, brightSource_.height);

  glBindVertexArray(vao_);
  // Otherwise the scene's depth could reject the triangle drawn over the window. It stays off
  // afterwards.
  glDisable(GL_DEPTH_TEST);
  glActiveTexture(GL_TEXTURE0);
  glBindFramebuffer(GL_FRAMEBUFFER, brightSoft_.fbo);
  glViewport(0, 0, brightSoft_.width, brightSoft_.height);
  // The result must replace last frame's contents, not mix with them.
  glDisable(GL_BLEND);
  bright_->use();
  glBindTexture(GL_TEXTURE_2D, brightSource_.texture);
  bright_->set("source", 0);
  // With threshold 0.6, a sample of luma 0.8 keeps (0.8 - 0.6) / 0.8, a quarter of its colour; one
  // at or below 0.6 adds nothing.
  bright_->set("threshold", threshold);
  glUniform2f(bright_->uniform("texel"), 1.0f / static_cast<float>(brightSource_.width),
              1.0f / static_cast<float>(brightSource_.height));
  glDrawArrays(GL_TRIANGLES, 0, 3);

  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, width, height);
  glEnable(GL_BLEND);
  // Plain addition: the window keeps its picture and gains the soft copy times `intensity`, so the
  // bloom can only brighten.
  glBlendFunc(GL_ONE, GL_ONE);
  copy_->use();
  glBindTexture(GL_TEXTURE_2D, brightSoft_.texture);
  copy_->set("source", 0);
  copy_->set("gain", intensity);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glDisable(GL_BLEND);
  glBindTexture(GL_TEXTURE_2D, 0);
  glBindVertexArray(0);
  glUseProgram(0);
}

}  // namespace desktop
