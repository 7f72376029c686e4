#pragma once
// The open window and everything in it: the SDL window and its OpenGL context, Dear ImGui with its SDL2 and
// OpenGL3 backends, the world and UI renderers, input and audio. One frame: events -> ImGui frame -> world
// step
// -> world drawing -> UI drawing (which may post UI events for the next step) -> present.
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "desktop/ad_renderer.h"
#include "desktop/audio_player.h"
#include "desktop/input_mapper.h"
#include "desktop/screen_effects_pass.h"
#include "desktop/ui_fonts.h"
#include "desktop/ui_renderer.h"
#include "desktop/window_runner.h"
#include "desktop/world_renderer.h"

struct ImGuiContext;

namespace desktop {

struct Screenshot {
  int width = 0, height = 0;
  // Top row first.
  std::vector<uint8_t> rgb;
};

class GameWindow : public WindowControl {
 public:
  // nullptr, with the reason in `error`, when SDL, the window or an OpenGL 3.3 core context cannot be had.
  static std::unique_ptr<GameWindow> open(engine::World& world, const WindowOptions& options, bool vsync,
                                          std::string& error);
  ~GameWindow() override;
  GameWindow(const GameWindow&) = delete;
  GameWindow& operator=(const GameWindow&) = delete;

  // Plays one frame; `capture` receives the finished picture before it is presented. False once the window
  // has been closed (the game is then asked to quit).
  bool playFrame(float delta, Screenshot* capture = nullptr);
  // What the world renderer drew in the last frame.
  const RenderCounts& renderCounts() const { return renderer_->lastFrame(); }
  // While a script drives the pointer, the real mouse is ignored.
  void setScriptedPointer(bool on) { scriptedPointer_ = on; }

  void frame(float delta) override { playFrame(delta); }
  bool click(const engine::Button& button, float delta, std::string& error) override;

 private:
  explicit GameWindow(engine::World& world) : world_(world) {}
  void handleEvents();
  void toggleFullScreen();
  // Gives the window the size and full-screen state the game asked for last, once per request.
  void applyScreenRequest();
  void drawNotice(float delta, ImVec2 display);
  // Shows the pointer image the game asks for: an arrow in the image's colour, or the system's own.
  void applyCursor();

  engine::World& world_;
  SDL_Window* window_ = nullptr;
  SDL_GLContext gl_ = nullptr;
  ImGuiContext* imgui_ = nullptr;
  bool imguiPlatform_ = false, imguiRenderer_ = false;
  bool videoInitialised_ = false, padsInitialised_ = false;
  UiFonts fonts_;
  std::unique_ptr<WorldRenderer> renderer_;
  std::unique_ptr<ScreenEffectsPass> effects_;
  std::unique_ptr<UiRenderer> ui_;
  std::unique_ptr<AdRenderer> adRenderer_;
  AdOverlaySource ads_;
  std::string notice_;
  float noticeSecondsLeft_ = 0;
  std::unique_ptr<AudioPlayer> audio_;
  InputMapper input_;
  SDL_GameController* pad_ = nullptr;
  bool closed_ = false;
  bool scriptedPointer_ = false;
  bool fullScreen_ = false;
  uint64_t screenRequests_ = 0;
  std::shared_ptr<const engine::Sprite> cursorShown_;
  std::vector<std::pair<std::shared_ptr<const engine::Sprite>, SDL_Cursor*>> cursors_;
};

}  // namespace desktop
