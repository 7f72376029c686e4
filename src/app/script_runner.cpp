/*
 * Runs a play-test script line by line against a world and stops at the first line that fails.
 * runFile reads the text, runText numbers and trims its lines, and runLine looks the first word up
 * in kCommands and hands the command a Call, which bundles the split words, the error string and
 * access to the runner. Commands act on the world and advance it through step or stepUntil, which
 * use the frame hook if one is set. A quit request cuts loops and waits short without an error,
 * and runText then ends the script as a success.
 */
#include "app/script_runner.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "engine/prefs.h"
#include "engine/render.h"
#include "engine/text_format.h"
#include "engine/ui.h"

namespace app {

namespace {

// Splits at blanks into at most maxWords words. With maxWords 3, "type Menu/Name Ann Lee" gives
// "type", "Menu/Name" and "Ann Lee"; with 8 it gives four words.
std::vector<std::string> words(const std::string& line, size_t maxWords) {
  // The last word takes the rest of the line, so typed text may hold spaces.
  std::vector<std::string> out;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    if (i >= line.size()) break;
    if (out.size() + 1 == maxWords) {
      size_t end = line.find_last_not_of(" \t\r");
      out.push_back(line.substr(i, end + 1 - i));
      break;
    }
    size_t j = i;
    while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != '\r') ++j;
    out.push_back(line.substr(i, j - i));
    i = j;
  }
  return out;
}

}  // namespace

bool ScriptRunner::runFile(const std::string& path, std::string& error) {
  std::ifstream in(path);
  if (!in) {
    error = path + ": cannot open the script";
    return false;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  return runText(ss.str(), path, error);
}

// Blank and comment lines are counted too, so the number in an error is the line's place in the
// text: a fault on the third line of a.txt reads "a.txt:3: reason".
bool ScriptRunner::runText(const std::string& text, const std::string& name, std::string& error) {
  std::istringstream in(text);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    size_t first = line.find_first_not_of(" \t\r");
    if (first == std::string::npos || line[first] == '#') continue;
    std::string why;
    if (!runLine(line.substr(first), why)) {
      error = name + ":" + std::to_string(number) + ": " + why;
      return false;
    }
    out_.flush();
    // A quit, whether from the quit command or from the game itself, leaves the remaining lines
    // unread and still counts as success.
    if (world_.quitRequested()) return true;
  }
  return true;
}

// Commands and waits advance the game through here, so the frame hook sees their frames; stats
// plays its own through the measure hook instead.
void ScriptRunner::step() {
  if (hooks_.frame)
    hooks_.frame(frameStep_);
  else
    world_.step(frameStep_);
}

// Answers true when `done` holds but also when the game quits, and false once `seconds` of game
// time have passed. A condition that already holds costs no frame.
bool ScriptRunner::stepUntil(const std::function<bool()>& done, float seconds) {
  double end = world_.time().timePrecise() + seconds;
  int frames = 0;
  // What a script waits for may hang on outside work (a database answer, a download) that takes real time, so
  // game time must not run ahead of the clock here, or the wait would give up before that work could finish.
  const auto started = std::chrono::steady_clock::now();
  const std::chrono::duration<double> frameLength(frameStep_);
  // A game that quits meanwhile ends the wait, and with it the script.
  while (!done() && !world_.quitRequested()) {
    // The frames > 0 test gives a wait with a limit of 0 one frame in which to come true.
    if (world_.time().timePrecise() >= end && frames > 0) return false;
    // Step n starts no sooner than n frame lengths after the wait began: at 1/60 s, step 90 waits
    // for 1.5 s. The target is counted from the start, so a slow frame is caught up and sleep
    // errors do not add up.
    std::this_thread::sleep_until(
        started + std::chrono::duration_cast<std::chrono::steady_clock::duration>(frameLength * frames));
    step();
    ++frames;
  }
  return true;
}

// What a command sees of its line and of the runner. A command names the fault in `error` and answers false.
struct ScriptRunner::Call {
  // The runner, line and error are references, so a Call lasts for one line only; a posted event
  // must capture copies of what it needs instead.
  ScriptRunner& runner;
  const std::string& line;
  // w[0] is the command itself, so arguments start at w[1].
  std::vector<std::string> w;
  std::string& error;

  engine::World& world() { return runner.world_; }
  std::ostream& out() { return runner.out_; }
  const ScriptHooks& hooks() { return runner.hooks_; }
  float frameStep() const { return runner.frameStep_; }
  void step() { runner.step(); }
  bool stepUntil(const std::function<bool()>& done, float seconds) { return runner.stepUntil(done, seconds); }

  // n counts the command word too, so "slider PATH VALUE" needs 3. Extra words pass unnoticed.
  bool need(size_t n, const char* form) {
    if (w.size() < n) error = std::string("expected: ") + form;
    return w.size() >= n;
  }
  engine::SceneObject* object(const std::string& path) {
    engine::SceneObject* o = world().findByPath(path);
    if (!o) error = "no object at '" + path + "'";
    return o;
  }
  // Leaves `out` untouched when parsing fails, so a caller must not read it after a false answer.
  bool number(const std::string& text, float& out) {
    auto v = engine::parseFloat(text);
    if (!v) error = "'" + text + "' is not a number";
    if (v) out = *v;
    return v.has_value();
  }
  // A frame count of at least `least`.
  bool frameCount(const std::string& text, int least, int& out) {
    auto n = engine::parseInt32(text);
    if (!n || *n < least) {
      error = "'" + text + "' is not a frame count";
      return false;
    }
    out = *n;
    return true;
  }
  bool onOff(const std::string& text, bool& on) {
    if (text != "on" && text != "off") {
      error = "expected on or off, not '" + text + "'";
      return false;
    }
    on = text == "on";
    return true;
  }
  // The UI element of type W at a path, or nullptr with the reason in `error`.
  template <class W>
  engine::Ref<W> widget(const std::string& path, const char* kind) {
    auto* o = object(path);
    if (!o) return nullptr;
    W* found = o->component<W>();
    if (!found) error = "'" + path + "' is not " + kind;
    return found;
  }
  // What the player does to a widget lands in the next frame's UI phase, as from the window.
  bool playerAction(std::function<void()> act) {
    // The action is queued first and the step then plays the frame it belongs to. The true answer
    // means that the action was posted, not that the widget took it: a slider that is not
    // interactable ignores its new value without an error.
    world().postUiEvent(std::move(act));
    step();
    return true;
  }
};

namespace {

using Call = ScriptRunner::Call;

// A count of 0 is valid and plays nothing.
bool framesCommand(Call& c) {
  int n = 0;
  if (!c.need(2, "frames N") || !c.frameCount(c.w[1], 0, n)) return false;
  for (int i = 0; i < n && !c.world().quitRequested(); ++i) c.step();
  return true;
}

bool secondsCommand(Call& c) {
  float s;
  if (!c.need(2, "seconds S") || !c.number(c.w[1], s)) return false;
  double end = c.world().time().timePrecise() + s;
  // A paused game (time scale 0) never gets there; the frame budget ends the wait.
  for (int guard = 0; guard < 10'000'000 && !c.world().quitRequested(); ++guard) {
    // The slack absorbs rounding in the summed steps: if 60 frames of 1/60 s end at 0.99999999,
    // "seconds 1" stops there instead of playing a 61st.
    if (c.world().time().timePrecise() + 1e-6 >= end) break;
    c.step();
  }
  return true;
}

bool clickCommand(Call& c) {
  if (!c.need(2, "click PATH")) return false;
  auto b = c.widget<engine::Button>(c.w[1], "a button");
  if (!b) return false;
  // In a window the click goes through the pointer, as the player's would.
  if (c.hooks().click) return c.hooks().click(*b, c.frameStep(), c.error);
  // The reference is tested again inside the event, because the event runs later than the lookup.
  return c.playerAction([b] {
    if (b) b->click();
  });
}

bool typeCommand(Call& c) {
  // Split again with a limit of 3, because c.w cuts the text at its blanks. "type PATH" with no
  // text is accepted and types an empty string.
  auto tw = words(c.line, 3);
  if (tw.size() < 2) return c.need(3, "type PATH TEXT");
  auto f = c.widget<engine::InputField>(tw[1], "an input field");
  std::string text = tw.size() > 2 ? tw[2] : "";
  return f && c.playerAction([f, text] {
    if (f) f->type(text);
  });
}

bool sliderCommand(Call& c) {
  float v;
  if (!c.need(3, "slider PATH VALUE") || !c.number(c.w[2], v)) return false;
  auto s = c.widget<engine::Slider>(c.w[1], "a slider");
  // interactable is read when the event runs, not when the line is parsed, so the state at that
  // moment decides.
  return s && c.playerAction([s, v] {
    if (s && s->interactable) s->setValue(v);
  });
}

bool toggleCommand(Call& c) {
  bool on = false;
  if (!c.need(3, "toggle PATH on|off") || !c.onOff(c.w[2], on)) return false;
  auto t = c.widget<engine::Toggle>(c.w[1], "a toggle");
  return t && c.playerAction([t, on] {
    if (t && t->interactable) t->setIsOn(on);
  });
}

bool switchCommand(Call& c) {
  bool on = false;
  if (!c.need(3, "switch PATH on|off") || !c.onOff(c.w[2], on)) return false;
  auto* o = c.object(c.w[1]);
  if (!o) return false;
  // Set straight on the object, with no UI event and no interactable test.
  o->setActive(on);
  c.step();
  return true;
}

bool statsCommand(Call& c) {
  int n = 0;
  if (!c.need(2, "stats N") || !c.frameCount(c.w[1], 1, n)) return false;
  if (!c.hooks().measure) {
    c.error = "stats needs a window to measure frames in";
    return false;
  }
  c.out() << "stats = " << c.hooks().measure(n, c.frameStep()) << "\n";
  return true;
}

// press, release and tap.
bool keyCommand(Call& c) {
  if (!c.need(2, "press KEY")) return false;
  auto key = engine::keyFromName(c.w[1]);
  if (!key) {
    c.error = "unknown key '" + c.w[1] + "'";
    return false;
  }
  const std::string& cmd = c.w[0];
  engine::Input& input = c.world().input();
  if (cmd == "release") {
    input.releaseKey(*key);
  } else {
    input.pressKey(*key);
  }
  // One frame is played with the key down and one after its release, so the game gets a frame to
  // notice each change.
  if (cmd == "tap") {
    c.step();
    input.releaseKey(*key);
    c.step();
  }
  return true;
}

bool waitLine(Call& c) {
  // The rest of the line, spaces and all, is the text of the log line.
  const std::string text = c.line.substr(c.line.find("line") + 5);
  engine::World& world = c.world();
  // Searches all the lines the log holds for an exact match, so a line logged before the wait
  // began satisfies it at once.
  auto logged = [&world, text] {
    for (const auto& l : world.log().lines())
      if (l.text == text) return true;
    return false;
  };
  if (!c.stepUntil(logged, 30)) {
    c.error = "gave up waiting for the line '" + text + "'";
    return false;
  }
  return true;
}

bool waitCommand(Call& c) {
  // Handled first because its text may hold blanks, which leaves no place for a limit in seconds.
  if (c.w.size() > 2 && c.w[1] == "line") return waitLine(c);
  if (!c.need(3, "wait scene NAME | wait active PATH | wait interactable PATH | wait line TEXT"))
    return false;
  float limit = 30;
  if (c.w.size() > 3 && !c.number(c.w[3], limit)) return false;
  engine::World& world = c.world();
  const std::string& what = c.w[1];
  const std::string target = c.w[2];
  // The conditions look their target up anew at each check, so an object may come into being
  // during the wait; until then a missing one counts as not ready.
  std::function<bool()> done;
  if (what == "scene") {
    done = [&world, target] { return world.activeSceneName() == target; };
  } else if (what == "active") {
    done = [&world, target] {
      auto* o = world.findByPath(target);
      return o && o->activeInHierarchy();
    };
  } else if (what == "interactable") {
    done = [&world, target] {
      auto* o = world.findByPath(target);
      auto* b = o ? o->component<engine::Button>() : nullptr;
      return b && b->interactable;
    };
  } else {
    c.error = "wait what: '" + what + "'";
    return false;
  }
  if (!c.stepUntil(done, limit)) {
    c.error = "gave up waiting for " + what + " " + target;
    return false;
  }
  return true;
}

bool printScene(Call& c) {
  c.out() << "scene = " << c.world().activeSceneName() << "\n";
  return true;
}

bool printPref(Call& c) {
  if (!c.need(4, "print pref KEY int|float|string")) return false;
  auto& p = c.world().prefs();
  const std::string& key = c.w[2];
  const std::string& type = c.w[3];
  // The type is checked before anything is printed, so a bad line leaves no half-written output.
  if (type != "int" && type != "float" && type != "string") {
    c.error = "print pref needs int, float or string";
    return false;
  }
  std::ostream& out = c.out();
  out << "pref " << key << " = ";
  if (!p.hasKey(key))
    out << "<absent>\n";
  else if (type == "int")
    out << p.getInt(key) << "\n";
  else if (type == "float")
    out << engine::floatText(p.getFloat(key)) << "\n";
  else
    out << p.getString(key) << "\n";
  return true;
}

bool printTagged(Call& c) {
  // How many active objects carry the tag, and the height of the lowest, which tells a car that fell.
  if (!c.need(3, "print tagged TAG")) return false;
  auto tagged = c.world().findAllWithTag(c.w[2]);
  c.out() << "tagged " << c.w[2] << " = " << tagged.size();
  // With no match the line ends after the count, as in "tagged Car = 0". Heights of 0.5 and -12.04
  // give "tagged Car = 2 lowest -12.0".
  if (!tagged.empty()) {
    float lowest = tagged.front()->position().y;
    for (auto* o : tagged) lowest = std::min(lowest, o->position().y);
    c.out() << " lowest " << engine::formatText("{0:F1}", {lowest});
  }
  c.out() << "\n";
  return true;
}

// The object goes unused because widget looks the path up again, checks that it holds a label and
// words the error if not.
bool printLabel(Call& c, engine::SceneObject&) {
  auto l = c.widget<engine::Label>(c.w[2], "a label");
  if (!l) return false;
  c.out() << "label " << c.w[2] << " = " << l->text << "\n";
  return true;
}

bool printActive(Call& c, engine::SceneObject& o) {
  c.out() << "active " << c.w[2] << " = " << (o.activeInHierarchy() ? "true" : "false") << "\n";
  return true;
}

bool printPosition(Call& c, engine::SceneObject& o) {
  // Whole decimetres, so that a script's output does not hang on the last digits of a simulation.
  engine::Vec3 p = o.position();
  auto dm = [](float v) { return engine::formatText("{0:F1}", {v}); };
  c.out() << "position " << c.w[2] << " = " << dm(p.x) << " " << dm(p.y) << " " << dm(p.z) << "\n";
  return true;
}

bool printMaterial(Call& c, engine::SceneObject& o) {
  // The first material of the object's renderer and its main colour, two decimals a channel.
  auto* r = o.component<engine::MeshRenderer>();
  // A missing renderer and an empty material slot both end in the error below.
  std::shared_ptr<engine::Material> m = r ? r->material(0) : nullptr;
  if (!m) {
    c.error = "'" + c.w[2] + "' has no renderer with a material";
    return false;
  }
  engine::Color col = m->mainColor();
  auto two = [](float v) { return engine::formatText("{0:F2}", {v}); };
  c.out() << "material " << c.w[2] << " = " << m->name() << " " << two(col.r) << " " << two(col.g) << " "
          << two(col.b) << " " << two(col.a) << "\n";
  return true;
}

// printCommand tries these first, before it asks for a path, so "print scene" passes with two
// words.
const std::pair<std::string_view, bool (*)(Call&)> kPrints[] = {
    {"scene", printScene},
    {"pref", printPref},
    {"tagged", printTagged},
};
// The prints of one object, found at the path in the line's third word.
const std::pair<std::string_view, bool (*)(Call&, engine::SceneObject&)> kObjectPrints[] = {
    {"label", printLabel},
    {"active", printActive},
    {"position", printPosition},
    {"material", printMaterial},
};

bool printCommand(Call& c) {
  if (!c.need(2, "print pref|label|active|scene|field ...")) return false;
  const std::string& what = c.w[1];
  for (auto& [name, print] : kPrints)
    if (what == name) return print(c);
  if (!c.need(3, "print label|active|position|material PATH")) return false;
  // The object is looked up before the kind is checked, so an unknown kind with a bad path is
  // reported as a missing object.
  auto* o = c.object(c.w[2]);
  if (!o) return false;
  for (auto& [name, print] : kObjectPrints)
    if (what == name) return print(c, *o);
  c.error = "print what: '" + what + "'";
  return false;
}

bool quitCommand(Call& c) {
  // This only raises the request; runText sees it once the command returns and ends the script.
  c.world().requestQuit();
  return true;
}

// A command must be listed here for runLine to find it. press, release and tap share a function
// that tells them apart by w[0].
const std::pair<std::string_view, bool (*)(Call&)> kCommands[] = {
    {"frames", framesCommand}, {"seconds", secondsCommand}, {"click", clickCommand},
    {"type", typeCommand},     {"slider", sliderCommand},   {"toggle", toggleCommand},
    {"switch", switchCommand}, {"stats", statsCommand},     {"press", keyCommand},
    {"release", keyCommand},   {"tap", keyCommand},         {"wait", waitCommand},
    {"print", printCommand},   {"quit", quitCommand},
};

}  // namespace

bool ScriptRunner::runLine(const std::string& line, std::string& error) {
  // The line must start with a non-blank, as runText passes it, or there would be no w[0] to read.
  Call call{*this, line, words(line, 8), error};
  const std::string& cmd = call.w[0];
  for (auto& [name, run] : kCommands)
    if (cmd == name) return run(call);
  error = "unknown command '" + cmd + "'";
  return false;
}

}  // namespace app
