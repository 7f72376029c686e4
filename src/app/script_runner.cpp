#include "app/script_runner.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <ostream>
#include <sstream>
#include <thread>
#include <vector>

#include "engine/prefs.h"
#include "engine/render.h"
#include "engine/text_format.h"
#include "engine/ui.h"
#include "game/paint/paint_keys.h"

namespace app {

namespace {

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
    if (world_.quitRequested()) return true;
  }
  return true;
}

void ScriptRunner::step() {
  if (hooks_.frame)
    hooks_.frame(frameStep_);
  else
    world_.step(frameStep_);
}

bool ScriptRunner::stepUntil(const std::function<bool()>& done, float seconds) {
  double end = world_.time().timePrecise() + seconds;
  int frames = 0;
  // What a script waits for may hang on outside work (a database answer, a download) that takes real time, so
  // game time must not run ahead of the clock here, or the wait would give up before that work could finish.
  const auto started = std::chrono::steady_clock::now();
  const std::chrono::duration<double> frameLength(frameStep_);
  // A game that quits meanwhile ends the wait, and with it the script.
  while (!done() && !world_.quitRequested()) {
    if (world_.time().timePrecise() >= end && frames > 0) return false;
    std::this_thread::sleep_until(
        started + std::chrono::duration_cast<std::chrono::steady_clock::duration>(frameLength * frames));
    step();
    ++frames;
  }
  return true;
}

bool ScriptRunner::runLine(const std::string& line, std::string& error) {
  auto w = words(line, 8);
  const std::string& cmd = w[0];
  auto need = [&](size_t n, const char* form) {
    if (w.size() < n) error = std::string("expected: ") + form;
    return w.size() >= n;
  };
  auto object = [&](const std::string& path) -> engine::SceneObject* {
    engine::SceneObject* o = world_.findByPath(path);
    if (!o) error = "no object at '" + path + "'";
    return o;
  };
  auto number = [&](const std::string& text, float& out) {
    auto v = engine::parseFloat(text);
    if (!v) error = "'" + text + "' is not a number";
    if (v) out = *v;
    return v.has_value();
  };

  if (cmd == "frames") {
    if (!need(2, "frames N")) return false;
    auto n = engine::parseInt32(w[1]);
    if (!n || *n < 0) {
      error = "'" + w[1] + "' is not a frame count";
      return false;
    }
    for (int i = 0; i < *n && !world_.quitRequested(); ++i) step();
    return true;
  }
  if (cmd == "seconds") {
    float s;
    if (!need(2, "seconds S") || !number(w[1], s)) return false;
    double end = world_.time().timePrecise() + s;
    // A paused game (time scale 0) never gets there; the frame budget ends the wait.
    for (int guard = 0; guard < 10'000'000 && !world_.quitRequested(); ++guard) {
      if (world_.time().timePrecise() + 1e-6 >= end) break;
      step();
    }
    return true;
  }
  // The UI element of type W at a path, or nullptr with the reason in `error`.
  auto widget = [&]<class W>(const std::string& path, const char* kind) -> engine::Ref<W> {
    auto* o = object(path);
    if (!o) return nullptr;
    W* w = o->component<W>();
    if (!w) error = "'" + path + "' is not " + kind;
    return w;
  };
  // What the player does to a widget lands in the next frame's UI phase, as from the window.
  auto playerAction = [&](std::function<void()> act) {
    world_.postUiEvent(std::move(act));
    step();
    return true;
  };

  if (cmd == "click") {
    if (!need(2, "click PATH")) return false;
    auto b = widget.operator()<engine::Button>(w[1], "a button");
    if (!b) return false;
    // In a window the click goes through the pointer, as the player's would.
    if (hooks_.click) return hooks_.click(*b, frameStep_, error);
    return playerAction([b] {
      if (b) b->click();
    });
  }
  if (cmd == "type") {
    auto tw = words(line, 3);
    if (tw.size() < 2) return need(3, "type PATH TEXT");
    auto f = widget.operator()<engine::InputField>(tw[1], "an input field");
    std::string text = tw.size() > 2 ? tw[2] : "";
    return f && playerAction([f, text] {
             if (f) f->type(text);
           });
  }
  if (cmd == "slider") {
    float v;
    if (!need(3, "slider PATH VALUE") || !number(w[2], v)) return false;
    auto s = widget.operator()<engine::Slider>(w[1], "a slider");
    return s && playerAction([s, v] {
             if (s && s->interactable) s->setValue(v);
           });
  }
  if (cmd == "toggle") {
    if (!need(3, "toggle PATH on|off")) return false;
    if (w[2] != "on" && w[2] != "off") {
      error = "expected on or off, not '" + w[2] + "'";
      return false;
    }
    auto t = widget.operator()<engine::Toggle>(w[1], "a toggle");
    bool on = w[2] == "on";
    return t && playerAction([t, on] {
             if (t && t->interactable) t->setIsOn(on);
           });
  }
  if (cmd == "switch") {
    if (!need(3, "switch PATH on|off")) return false;
    if (w[2] != "on" && w[2] != "off") {
      error = "expected on or off, not '" + w[2] + "'";
      return false;
    }
    auto* o = object(w[1]);
    if (!o) return false;
    o->setActive(w[2] == "on");
    step();
    return true;
  }
  if (cmd == "stats") {
    if (!need(2, "stats N")) return false;
    auto n = engine::parseInt32(w[1]);
    if (!n || *n <= 0) {
      error = "'" + w[1] + "' is not a frame count";
      return false;
    }
    if (!hooks_.measure) {
      error = "stats needs a window to measure frames in";
      return false;
    }
    out_ << "stats = " << hooks_.measure(*n, frameStep_) << "\n";
    return true;
  }
  if (cmd == "press" || cmd == "release" || cmd == "tap") {
    if (!need(2, "press KEY")) return false;
    auto key = engine::keyFromName(w[1]);
    if (!key) {
      error = "unknown key '" + w[1] + "'";
      return false;
    }
    if (cmd == "release") {
      world_.input().releaseKey(*key);
    } else {
      world_.input().pressKey(*key);
    }
    if (cmd == "tap") {
      step();
      world_.input().releaseKey(*key);
      step();
    }
    return true;
  }
  if (cmd == "wait" && w.size() > 2 && w[1] == "line") {
    // The rest of the line, spaces and all, is the text of the log line.
    const std::string text = line.substr(line.find("line") + 5);
    auto logged = [this, text] {
      for (const auto& l : world_.log().lines())
        if (l.text == text) return true;
      return false;
    };
    if (!stepUntil(logged, 30)) {
      error = "gave up waiting for the line '" + text + "'";
      return false;
    }
    return true;
  }
  if (cmd == "wait") {
    if (!need(3, "wait scene NAME | wait active PATH | wait interactable PATH | wait line TEXT"))
      return false;
    float limit = 30;
    if (w.size() > 3 && !number(w[3], limit)) return false;
    std::function<bool()> done;
    if (w[1] == "scene") {
      std::string name = w[2];
      done = [this, name] { return world_.activeSceneName() == name; };
    } else if (w[1] == "active") {
      std::string path = w[2];
      done = [this, path] {
        auto* o = world_.findByPath(path);
        return o && o->activeInHierarchy();
      };
    } else if (w[1] == "interactable") {
      std::string path = w[2];
      done = [this, path] {
        auto* o = world_.findByPath(path);
        auto* b = o ? o->component<engine::Button>() : nullptr;
        return b && b->interactable;
      };
    } else {
      error = "wait what: '" + w[1] + "'";
      return false;
    }
    if (!stepUntil(done, limit)) {
      error = "gave up waiting for " + w[1] + " " + w[2];
      return false;
    }
    return true;
  }
  if (cmd == "print") {
    if (!need(2, "print pref|label|active|scene|material|field ...")) return false;
    const std::string& what = w[1];
    if (what == "scene") {
      out_ << "scene = " << world_.activeSceneName() << "\n";
      return true;
    }
    if (what == "pref") {
      if (!need(4, "print pref KEY int|float|string")) return false;
      auto& p = world_.prefs();
      const std::string& type = w[3];
      if (type != "int" && type != "float" && type != "string") {
        error = "print pref needs int, float or string";
        return false;
      }
      out_ << "pref " << w[2] << " = ";
      if (!p.hasKey(w[2]))
        out_ << "<absent>\n";
      else if (type == "int")
        out_ << p.getInt(w[2]) << "\n";
      else if (type == "float")
        out_ << engine::floatText(p.getFloat(w[2])) << "\n";
      else
        out_ << p.getString(w[2]) << "\n";
      return true;
    }
    if (what == "tagged") {
      // How many active objects carry the tag, and the height of the lowest, which tells a car that fell.
      if (!need(3, "print tagged TAG")) return false;
      auto tagged = world_.findAllWithTag(w[2]);
      out_ << "tagged " << w[2] << " = " << tagged.size();
      if (!tagged.empty()) {
        float lowest = tagged.front()->position().y;
        for (auto* o : tagged) lowest = std::min(lowest, o->position().y);
        out_ << " lowest " << engine::formatText("{0:F1}", {lowest});
      }
      out_ << "\n";
      return true;
    }
    if (what == "material") {
      // The body paint as a painter left it: the first material of the renderer at PATH.
      if (!need(3, "print material PATH")) return false;
      auto* at = object(w[2]);
      auto* r = at ? at->component<engine::MeshRenderer>() : nullptr;
      auto m = r ? r->material(0) : nullptr;
      if (!m) {
        error = "no renderer with a material at '" + w[2] + "'";
        return false;
      }
      const std::string& gloss = m->shader() ? m->shader()->smoothnessProperty : std::string("_Smoothness");
      out_ << "material " << w[2] << " = " << m->name() << " " << game::rgbaText(m->mainColor()) << " smoothness "
           << engine::formatText("{0:F3}", {m->getFloat(gloss)}) << " metallic "
           << engine::formatText("{0:F3}", {m->getFloat("_Metallic")}) << "\n";
      return true;
    }
    if (!need(3, "print label|active|position PATH")) return false;
    auto* o = object(w[2]);
    if (!o) return false;
    if (what == "label") {
      auto l = widget.operator()<engine::Label>(w[2], "a label");
      if (!l) return false;
      out_ << "label " << w[2] << " = " << l->text << "\n";
      return true;
    }
    if (what == "active") {
      out_ << "active " << w[2] << " = " << (o->activeInHierarchy() ? "true" : "false") << "\n";
      return true;
    }
    if (what == "position") {
      // Whole decimetres, so that a script's output does not hang on the last digits of a simulation.
      engine::Vec3 p = o->position();
      auto dm = [](float v) { return engine::formatText("{0:F1}", {v}); };
      out_ << "position " << w[2] << " = " << dm(p.x) << " " << dm(p.y) << " " << dm(p.z) << "\n";
      return true;
    }
    error = "print what: '" + what + "'";
    return false;
  }
  if (cmd == "quit") {
    world_.requestQuit();
    return true;
  }
  error = "unknown command '" + cmd + "'";
  return false;
}

}  // namespace app
