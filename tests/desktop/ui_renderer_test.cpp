// The UI drawn and operated through Dear ImGui without a window: a pointer or typing in ImGui must come back
// to the game as UI events, applied in the world's next frame.
#include "desktop/ui_renderer.h"

#include <gtest/gtest.h>

#include "engine/engine_fixture.h"

using enginetest::Recorder;
using enginetest::TestWorld;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Each button adds a different power of ten to the counter, so the sum tells which of them ran:
// 1000 means Over alone, while 1100 would mean that Under, on the same rectangle, was pressed too.
const char* kPanel = R"({"format": 1, "objects": [
  {"name": "Counter", "components": [{"type": "Recorder"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Go", "components": [{"type": "Button", "rect": [0, 0, 100, 50],
      "onClick": [{"target": "Counter", "component": "Recorder", "method": "Add", "arg": 1}]}]},
    {"name": "Off", "components": [{"type": "Button", "rect": [0, 100, 100, 50], "interactable": false,
      "onClick": [{"target": "Counter", "component": "Recorder", "method": "Add", "arg": 10}]}]},
    {"name": "Under", "components": [{"type": "Button", "rect": [200, 0, 100, 50],
      "onClick": [{"target": "Counter", "component": "Recorder", "method": "Add", "arg": 100}]}]},
    {"name": "Over", "components": [{"type": "Button", "rect": [200, 0, 100, 50],
      "onClick": [{"target": "Counter", "component": "Recorder", "method": "Add", "arg": 1000}]}]},
    {"name": "Volume", "components": [{"type": "Slider", "rect": [400, 0, 200, 40], "maxValue": 10,
      "wholeNumbers": true}]},
    {"name": "Sound", "components": [{"type": "Toggle", "rect": [400, 100, 40, 40]}]},
    {"name": "Name", "components": [{"type": "InputField", "rect": [400, 200, 300, 40]}]},
    {"name": "Locked", "components": [{"type": "InputField", "rect": [400, 300, 300, 40], "interactable": false}]}
  ]}
]})";

// Holds an ImGui context, a world with the panel loaded and the renderer under test. A test feeds
// the pointer in through uiFrame or click, then steps the world to let the resulting UI events
// take effect.
class UiRendererTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    // Without a file name ImGui neither reads nor writes its window settings, so one run cannot
    // influence the next.
    io.IniFilename = nullptr;
    io.DisplaySize = ImVec2(1280, 720);
    std::string warning;
    // The face has to be in the atlas before the pixel data is requested below, since that request
    // builds the atlas.
    fonts_.load(desktop::UiFonts::defaultFacePath(), warning);
    unsigned char* pixels;
    int w, h;
    // ImGui::NewFrame needs a built font atlas, and there is no graphics back end here to build
    // it. The pixels themselves are not used.
    io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
    world_.addScene("Panel", kPanel);
    ASSERT_TRUE(world_->loadScene("Panel"));
    world_->step(kFrame);
    // ImGui finds the window under the pointer among those of the frame before, as in the running game.
    uiFrame({-1, -1}, false);
  }
  // The context goes before the members do: the destructors of ui_ and fonts_ run after this.
  void TearDown() override { ImGui::DestroyContext(); }

  // One UI frame with the pointer at `at`, the left button as given.
  void uiFrame(engine::Vec2 at, bool down) {
    ImGuiIO& io = ImGui::GetIO();
    io.DeltaTime = kFrame;
    io.MousePos = ImVec2(at.x, at.y);
    io.MouseDown[0] = down;
    ImGui::NewFrame();
    // ImGui accepts widgets only between NewFrame and Render, so the pointer state has to be set
    // before and the drawing has to happen in between.
    ui_.draw(*world_, {1280, 720}, at);
    ImGui::Render();
  }
  // Press and release need a frame each, because ImGui finds a click by comparing the button with
  // its state in the frame before.
  void click(engine::Vec2 at) {
    uiFrame(at, true);
    uiFrame(at, false);
  }
  // Reads the sum kept by the scene's Recorder, which the buttons' onClick entries add to.
  int counter() { return world_->findActive("Counter")->component<Recorder>()->counter; }
  template <class T>
  T* element(const char* path) {
    return world_->findByPath(path)->component<T>();
  }

  TestWorld world_;
  desktop::UiFonts fonts_;
  // Constructed from fonts_, so it has to be declared after it.
  desktop::UiRenderer ui_{fonts_};
};

TEST_F(UiRendererTest, ClicksReachButtonsAsUiEventsOfTheNextFrame) {
  struct Case {
    const char* what;
    engine::Vec2 at;
    int added;
  };
  const Case cases[] = {
      {"a button", {50, 25}, 1},
      {"a button that is not interactable", {50, 125}, 0},
      {"two buttons on one spot: the later one", {250, 25}, 1000},
      {"empty space", {900, 600}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share one world and the counter keeps growing, so each case measures from its own
    // start.
    int before = counter();
    click(c.at);
    // One more frame after the release gives a late reaction the chance to show before the counter
    // is compared.
    uiFrame(c.at, false);
    EXPECT_EQ(counter(), before) << "the click ran while the UI was drawn";
    world_->step(kFrame);
    EXPECT_EQ(counter(), before + c.added);
  }
}

TEST_F(UiRendererTest, DraggingASliderAndClickingAToggleSetTheirValues) {
  auto* volume = element<engine::Slider>("Canvas/Volume");
  // Hovering for a frame before the press lets ImGui find the slider's window under the pointer.
  uiFrame({410, 20}, false);
  uiFrame({410, 20}, true);
  uiFrame({500, 30}, true);
  // The pointer is 149 pixels into a track 200 wide: 149 / 200 * 10 is 7.45, which rounds to 7.
  uiFrame({549, 30}, true);
  uiFrame({549, 30}, false);
  world_->step(kFrame);
  // Three quarters of the track of 0..10, rounded to a whole number.
  EXPECT_FLOAT_EQ(volume->value(), 7);

  auto* sound = element<engine::Toggle>("Canvas/Sound");
  click({420, 120});
  world_->step(kFrame);
  EXPECT_TRUE(sound->isOn());
  click({420, 120});
  world_->step(kFrame);
  EXPECT_FALSE(sound->isOn());
}

TEST_F(UiRendererTest, TypedTextReachesTheFieldAndKeepsTheKeyboard) {
  auto* name = element<engine::InputField>("Canvas/Name");
  std::vector<std::string> heard;
  name->onValueChanged.add([&](const std::string& t) { heard.push_back(t); });
  // The click gives the field the keyboard focus; characters queued after it go to the field in
  // the next UI frame.
  click({500, 220});
  ImGui::GetIO().AddInputCharactersUTF8("Ann");
  uiFrame({500, 220}, false);
  EXPECT_TRUE(ImGui::GetIO().WantCaptureKeyboard) << "keys typed here would also drive the car";
  world_->step(kFrame);
  EXPECT_EQ(name->text, "Ann");
  // The listener has to be told of the change too, with the complete text and not a part of it.
  EXPECT_EQ(heard.back(), "Ann");

  auto* locked = element<engine::InputField>("Canvas/Locked");
  click({500, 320});
  ImGui::GetIO().AddInputCharactersUTF8("x");
  uiFrame({500, 320}, false);
  world_->step(kFrame);
  // Clicking a field that is not interactable must not let typed characters into it.
  EXPECT_EQ(locked->text, "");
}

}  // namespace
