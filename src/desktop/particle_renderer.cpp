/*
 * Draws each enabled particle system as one batch of lines, two vertices per particle. create()
 * sets up the program and the vertex layout once; draw() then asks every system where its streaks
 * lie at the world's current time, so no particle state is kept here between frames. vertices_ is
 * only scratch space, kept to reuse its memory.
 */
#include "desktop/particle_renderer.h"

#include <algorithm>

#include "engine/particles.h"

namespace desktop {

namespace {

// More than any rain needs; a scene file asking for millions must not stall the frame.
constexpr int kMaxParticles = 20000;

const char* kVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in float aFade;
uniform mat4 uViewProj;
out float vFade;
void main() {
  vFade = aFade;
  gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

// The trailing end fades out, so a streak reads as a falling drop rather than a stick.
const char* kFragment = R"(#version 330 core
in float vFade;
uniform vec4 uColor;
out vec4 oColor;
void main() { oColor = vec4(clamp(uColor.rgb, 0.0, 1.0), clamp(uColor.a, 0.0, 1.0) * vFade); }
)";

}  // namespace

std::unique_ptr<ParticleRenderer> ParticleRenderer::create(std::string& error) {
  std::unique_ptr<ParticleRenderer> r(new ParticleRenderer());
  r->program_ = GlProgram::build("particles", kVertex, kFragment, error);
  if (!r->program_) return nullptr;
  glGenVertexArrays(1, &r->vao_);
  glGenBuffers(1, &r->vbo_);
  glBindVertexArray(r->vao_);
  glBindBuffer(GL_ARRAY_BUFFER, r->vbo_);
  glEnableVertexAttribArray(0);
  // A vertex is four floats: the position, then the fade at byte 12 of 16. It must match what
  // draw() inserts.
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 4 * sizeof(float), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 1, GL_FLOAT, GL_FALSE, 4 * sizeof(float),
                        reinterpret_cast<const void*>(3 * sizeof(float)));
  glBindVertexArray(0);
  return r;
}

// Needs the GL context current. After a failed build both names are 0, which GL ignores.
ParticleRenderer::~ParticleRenderer() {
  glDeleteBuffers(1, &vbo_);
  glDeleteVertexArrays(1, &vao_);
}

void ParticleRenderer::draw(engine::World& world, const Mat4& viewProj) {
  auto systems = world.findComponents<engine::ParticleSystem>();
  if (systems.empty()) return;
  double t = world.time().timePrecise();
  program_->use();
  program_->set("uViewProj", viewProj);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  for (engine::ParticleSystem* s : systems) {
    if (!s->enabled()) continue;
    // A negative count becomes 0 and draws nothing.
    int n = std::clamp(s->count, 0, kMaxParticles);
    if (n == 0) continue;
    vertices_.clear();
    vertices_.reserve(static_cast<size_t>(n) * 8);
    for (int i = 0; i < n; ++i) {
      engine::Vec3 head, tail;
      s->streak(i, t, head, tail);
      vertices_.insert(vertices_.end(), {head.x, head.y, head.z, 1.0f, tail.x, tail.y, tail.z, 0.0f});
    }
    // A fresh store for each system leaves the data of earlier draws alone. Three particles make
    // 24 floats and 6 vertices.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(float)), vertices_.data(),
                 GL_STREAM_DRAW);
    program_->set("uColor", s->color);
    glDrawArrays(GL_LINES, 0, 2 * n);
  }
  // Must be restored: with the mask off, a later glClear would not clear depth either.
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glBindVertexArray(0);
}

}  // namespace desktop
