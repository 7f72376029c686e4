/*
 * Opens the window with its GL context, ImGui, renderers and audio, then runs the game one frame
 * at a time. playFrame() polls events into input_, hands the same pointer state to ImGui and the
 * world, steps the world, applies what the game asked of the window and cursor, then draws world,
 * effects, UI, adverts and notice in that order. click() drives the same path without a mouse. The
 * GL and ImGui calls all need the context made current in open().
 */
#include "desktop/game_window.h"

#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>

#include <algorithm>
#include <cstring>

#include "desktop/gl.h"
#include "desktop/stderr_hold.h"

namespace desktop {

// Builds the window in dependency order. Each early return destroys the half-built object, and the
// destructor undoes just the parts whose pointer or flag was set. Video, window, context, ImGui
// and the world renderer are required; controllers, screen effects and audio only log a warning
// when they fail.
std::unique_ptr<GameWindow> GameWindow::open(engine::World& world, const WindowOptions& options, bool vsync,
                                             std::string& error) {
  auto w = std::unique_ptr<GameWindow>(new GameWindow(world));
  // The first click on a window that is not focused yet should still press a button.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  if (StderrHold hold; SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("cannot start SDL video: ") + SDL_GetError();
    return nullptr;
  }
  w->videoInitialised_ = true;
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0)
    w->padsInitialised_ = true;
  else
    world.log().warning(std::string("no game controllers: ") + SDL_GetError());

  // SDL reads these attributes when it creates the window and the context, so they have to be set
  // before both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  // The world is drawn offscreen with its own depth buffer; the window only receives the finished picture.
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
  w->window_ =
      SDL_CreateWindow("citydrive", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                       options.height, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!w->window_) {
    error = std::string("cannot open the window: ") + SDL_GetError();
    return nullptr;
  }
  w->gl_ = SDL_GL_CreateContext(w->window_);
  if (!w->gl_) {
    error = std::string("cannot create an OpenGL 3.3 core context: ") + SDL_GetError();
    return nullptr;
  }
  SDL_GL_MakeCurrent(w->window_, w->gl_);
  // Applies to the current context, hence after SDL_GL_MakeCurrent. With 1, presenting waits for
  // the display's refresh.
  SDL_GL_SetSwapInterval(vsync ? 1 : 0);

  IMGUI_CHECKVERSION();
  w->imgui_ = ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  // Null names keep ImGui from writing its settings and log files into the working directory.
  io.IniFilename = nullptr;
  io.LogFilename = nullptr;
  std::string warning;
  w->fonts_.load(UiFonts::defaultFacePath(), warning);
  if (!warning.empty()) world.log().warning(warning);
  w->imguiPlatform_ = ImGui_ImplSDL2_InitForOpenGL(w->window_, w->gl_);
  w->imguiRenderer_ = ImGui_ImplOpenGL3_Init("#version 330 core");
  if (!w->imguiPlatform_ || !w->imguiRenderer_) {
    error = "cannot start Dear ImGui on this window";
    return nullptr;
  }
  w->renderer_ = WorldRenderer::create(error);
  if (!w->renderer_) return nullptr;
  std::string effectsError;
  // A separate error string, so that a failure here does not leave a message in `error` while
  // open() succeeds.
  w->effects_ = ScreenEffectsPass::create(effectsError);
  if (!w->effects_) world.log().warning("no blur or bloom in this window: " + effectsError);
  w->ui_ = std::make_unique<UiRenderer>(w->fonts_);
  w->adRenderer_ = std::make_unique<AdRenderer>(w->fonts_);
  w->ads_ = options.ads;
  w->notice_ = options.notice;
  // Seconds on screen; 0 makes drawNotice() return at once.
  w->noticeSecondsLeft_ = options.notice.empty() ? 0 : 12;
  warning.clear();
  w->audio_ = std::make_unique<AudioPlayer>(warning);
  if (!warning.empty()) world.log().warning(warning);
  return w;
}

// Tears down in reverse dependency order and copes with a window that open() left half built.
// Audio goes first, so its callback is no longer running while the rest disappears.
GameWindow::~GameWindow() {
  audio_.reset();
  // Deleting GL objects needs their context current, and another one may have been made current
  // since the last frame.
  if (gl_ && window_) SDL_GL_MakeCurrent(window_, gl_);
  effects_.reset();
  // Cursors belong to SDL's video subsystem, so they are freed before it quits.
  for (auto& [sprite, cursor] : cursors_) SDL_FreeCursor(cursor);
  renderer_.reset();
  if (imguiRenderer_) ImGui_ImplOpenGL3_Shutdown();
  if (imguiPlatform_) ImGui_ImplSDL2_Shutdown();
  if (imgui_) ImGui::DestroyContext(imgui_);
  if (pad_) SDL_GameControllerClose(pad_);
  if (gl_) SDL_GL_DeleteContext(gl_);
  if (window_) SDL_DestroyWindow(window_);
  if (padsInitialised_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  if (videoInitialised_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Leaves screenRequests_ alone, so the player's choice holds until the game makes a new request.
void GameWindow::toggleFullScreen() {
  fullScreen_ = !fullScreen_;
  SDL_SetWindowFullscreen(window_, fullScreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

void GameWindow::applyScreenRequest() {
  const engine::RenderSettings& r = world_.render();
  // The game's request count is compared, not the values, so asking again for the same size still
  // takes effect, for instance after the player resized the window.
  if (r.screenRequests() == screenRequests_) return;
  screenRequests_ = r.screenRequests();
  fullScreen_ = r.fullScreen;
  SDL_SetWindowFullscreen(window_, fullScreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  // A size applies to a windowed game only, and zero in either dimension keeps the present size.
  if (!fullScreen_ && r.screenWidth > 0 && r.screenHeight > 0)
    SDL_SetWindowSize(window_, r.screenWidth, r.screenHeight);
}

void GameWindow::applyCursor() {
  const std::shared_ptr<const engine::Sprite>& wanted = world_.render().cursor;
  // Compares sprite identity, so an unchanged request costs nothing per frame.
  if (wanted == cursorShown_) return;
  cursorShown_ = wanted;
  ImGuiIO& io = ImGui::GetIO();
  if (!wanted) {
    // Hands the cursor back to ImGui, which may again change its shape over its own controls.
    io.ConfigFlags &= ~ImGuiConfigFlags_NoMouseCursorChange;
    SDL_SetCursor(SDL_GetDefaultCursor());
    return;
  }
  // The interface's own cursor changes would undo the game's on the next frame.
  io.ConfigFlags |= ImGuiConfigFlags_NoMouseCursorChange;
  // Each sprite's cursor is built once and kept until the window closes. The shared pointer in the
  // list keeps the sprite alive, so its address cannot be reused by another one and match wrongly.
  for (auto& [sprite, cursor] : cursors_)
    if (sprite == wanted) {
      SDL_SetCursor(cursor);
      return;
    }
  constexpr int kSize = 20;
  SDL_Surface* image = SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_RGBA32);
  if (!image) return;
  auto channel = [](float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255); };
  Uint32 fill = SDL_MapRGBA(image->format, channel(wanted->color.r), channel(wanted->color.g),
                            channel(wanted->color.b), 255);
  Uint32 edge = SDL_MapRGBA(image->format, 0, 0, 0, 255);
  Uint32 clear = SDL_MapRGBA(image->format, 0, 0, 0, 0);
  // An arrow whose tip is the top-left corner, the hot spot.
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      // Row y runs from x = 0 to the diagonal x = y, until the second condition cuts it off. Row
      // 13 is the widest with x 0 to 13, as 13 + 13 / 2 = 19; row 19 ends at x = 10, as 10 + 9 =
      // 19.
      bool inside = x <= y && x + y / 2 < kSize;
      bool border = inside && (x == 0 || x == y || x + y / 2 >= kSize - 2 || y == kSize - 1);
      // The pitch is in bytes and may include padding, so it is divided by the 4 bytes of a pixel.
      static_cast<Uint32*>(image->pixels)[y * image->pitch / 4 + x] = border ? edge : inside ? fill : clear;
    }
  SDL_Cursor* cursor = SDL_CreateColorCursor(image, 0, 0);
  SDL_FreeSurface(image);
  if (!cursor) return;
  // Only a cursor that was created enters the list, so the destructor has no null to free.
  cursors_.emplace_back(wanted, cursor);
  SDL_SetCursor(cursor);
}

void GameWindow::handleEvents() {
  // ImGui's wish for the keyboard as of the last frame: a text field being edited keeps its keys.
  bool keyboardCaptured = ImGui::GetIO().WantCaptureKeyboard;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    bool mouse = e.type == SDL_MOUSEMOTION || e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP ||
                 e.type == SDL_MOUSEWHEEL;
    // Dropped before ImGui and input_ see it, so a hand on the mouse cannot disturb a script.
    if (mouse && scriptedPointer_) continue;
    ImGui_ImplSDL2_ProcessEvent(&e);
    switch (e.type) {
      case SDL_QUIT:
        closed_ = true;
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) closed_ = true;
        break;
      case SDL_KEYDOWN:
        // Without the repeat test, holding F11 would flip the mode over and over.
        if (e.key.keysym.sym == SDLK_F11 && !e.key.repeat) toggleFullScreen();
        break;
      case SDL_CONTROLLERDEVICEADDED:
        // The first controller is used and later ones are ignored while it is open. Here `which`
        // is a device index, but in the removal event it is an instance id, which is why that case
        // compares ids.
        if (!pad_) pad_ = SDL_GameControllerOpen(e.cdevice.which);
        break;
      case SDL_CONTROLLERDEVICEREMOVED:
        if (pad_ && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad_)) == e.cdevice.which) {
          SDL_GameControllerClose(pad_);
          pad_ = nullptr;
        }
        break;
      default:
        break;
    }
    input_.handle(e, world_.input(), keyboardCaptured);
  }
}

// The order matters throughout: input before the step, the step before drawing, and the capture
// before the swap.
bool GameWindow::playFrame(float delta, Screenshot* capture) {
  if (closed_) return false;
  handleEvents();
  if (closed_) {
    // Reached once, because later calls already return at the test of closed_ above.
    world_.requestQuit();
    return false;
  }

  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  // ImGui reads the pointer from the same state the game does, so a scripted click and a mouse click are one
  // path. The backend has just set these from the OS; they are replaced before ImGui looks at them.
  ImGuiIO& io = ImGui::GetIO();
  // Still the last frame's state: a control that the pointer took hold of then keeps it.
  bool pointerOnUi = ImGui::IsAnyItemActive();
  engine::Vec2 pointer = input_.pointer();
  io.MousePos = ImVec2(pointer.x, pointer.y);
  // ImGui numbers the buttons left, right, middle, just as InputMapper does. A press and release
  // that both came since the last frame still read as down here.
  for (int b = 0; b < 3; ++b) io.MouseDown[b] = input_.buttonDown(b);
  ImGui::NewFrame();

  // Must follow the copy into io.MouseDown, since it clears the record of quick clicks that
  // buttonDown() reports.
  input_.beginFrame(world_.input(), pointerOnUi);
  world_.render().viewSize = {io.DisplaySize.x, io.DisplaySize.y};
  world_.step(delta);
  applyScreenRequest();
  applyCursor();
  audio_->update(world_);

  int width = 0, height = 0;
  // Drawing works in pixels, while DisplaySize is in window coordinates; on a high-density display
  // an 800-wide window can be 1600 pixels wide.
  SDL_GL_GetDrawableSize(window_, &width, &height);
  renderer_->draw(world_, width, height);
  if (effects_) effects_->apply(world_, width, height);
  // Taken once per frame, so the pointer test and the drawing below agree on whether a full-screen
  // advert shows.
  AdOverlay ads = ads_.state ? ads_.state() : AdOverlay{};
  // A full-screen advert covers the game: nothing underneath takes the pointer while it shows.
  ui_->draw(world_, {io.DisplaySize.x, io.DisplaySize.y},
            ads.fullScreen ? engine::Vec2{-1e6f, -1e6f} : pointer);
  if (adRenderer_->draw(ads, io.DisplaySize) && ads_.closeFullScreen) ads_.closeFullScreen();
  drawNotice(delta, io.DisplaySize);
  ImGui::Render();
  // The passes above may leave an offscreen framebuffer bound; the interface belongs in the window
  // itself.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, width, height);
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());

  // Read before the swap, after which the back buffer's contents are undefined.
  if (capture && width > 0 && height > 0) {
    capture->width = width;
    capture->height = height;
    std::vector<uint8_t> upsideDown(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
    glReadBuffer(GL_BACK);
    // By default GL pads rows to 4 bytes: a row 3 pixels wide would take 12 bytes instead of 9 and
    // overrun the tightly packed buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, upsideDown.data());
    capture->rgb.resize(upsideDown.size());
    const size_t row = static_cast<size_t>(width) * 3;
    // GL delivers the bottom row first, so the rows are reversed: at height 3, row 0 comes from
    // row 2.
    for (int y = 0; y < height; ++y)
      std::memcpy(capture->rgb.data() + static_cast<size_t>(y) * row,
                  upsideDown.data() + static_cast<size_t>(height - 1 - y) * row, row);
  }
  SDL_GL_SwapWindow(window_);
  return true;
}

void GameWindow::drawNotice(float delta, ImVec2 display) {
  if (noticeSecondsLeft_ <= 0) return;
  noticeSecondsLeft_ -= delta;
  // Over everything, adverts included, near the top where no button sits under it for long.
  const float scale = display.y / 720.0f, pixels = 22 * scale;
  // Sizes scale with a 720-high layout: at a display height of 1080 the text is 33 high and starts
  // 120 from the top.
  ImFont* font = fonts_.forSize(pixels);
  ImVec2 text = font->CalcTextSizeA(pixels, 1e6f, 0, notice_.c_str());
  ImVec2 at((display.x - text.x) / 2, 80 * scale);
  ImVec2 pad(16 * scale, 10 * scale);
  ImDrawList& dl = *ImGui::GetForegroundDrawList();
  dl.AddRectFilled(ImVec2(at.x - pad.x, at.y - pad.y), ImVec2(at.x + text.x + pad.x, at.y + text.y + pad.y),
                   IM_COL32(160, 30, 30, 235), 6 * scale);
  dl.AddText(font, pixels, at, IM_COL32(255, 255, 255, 255), notice_.c_str());
}

// Presses a button at its centre through the pointer path that the mouse uses, so whatever would
// take a real click there takes this one too. Plays three frames on success and none when the
// button has no window rectangle.
bool GameWindow::click(const engine::Button& button, float delta, std::string& error) {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  engine::Rect r;
  if (!UiLayout::windowRect(button, {static_cast<float>(w), static_cast<float>(h)}, r)) {
    // Built by appending to a fresh string: GCC 12 at -O3 warns falsely (-Wrestrict) when a short literal is
    // assigned or prepended to a string (its _M_replace path).
    std::string why(1, '\'');
    why.append(button.object().path()).append("' is on no canvas");
    error = std::move(why);
    return false;
  }
  // With setScriptedPointer() on, real mouse events cannot move the pointer away before the frame
  // reads it.
  input_.movePointer({r.x + r.w / 2, r.y + r.h / 2});
  input_.setButton(0, true, world_.input());
  playFrame(delta);
  // Press and release fall in separate frames, so the interface sees the button go down and then
  // up.
  input_.setButton(0, false, world_.input());
  playFrame(delta);
  // What the UI posts while drawing the release frame reaches the world at the next step, so one
  // more frame lets the click take effect before returning.
  playFrame(delta);
  return true;
}

}  // namespace desktop
