/*
 * Turns finished database reads into effects: the header's routines await a read, then hand the
 * completed task to applyFlag or linkFrom. An unusable flag answer leaves the target as it was,
 * while a link that cannot be read yields the fallback address. openWebsite later opens whichever
 * address was kept.
 */
#include "game/progress/remote_switch.h"

#include <algorithm>
#include <cctype>

#include "services/browser/browser.h"

namespace game {

std::optional<bool> RemoteSwitch::parseBool(std::string_view text) {
  std::string lower(text);
  // tolower is undefined for negative values other than EOF, so each char is passed as unsigned.
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (lower == "true") return true;
  if (lower == "false") return false;
  return std::nullopt;
}

void RemoteSwitch::applyFlag(engine::Log& log, engine::SceneObject* target, const std::string& key,
                             const services::Task<services::Snapshot>& read) {
  // A cancelled read is not reported as an error; the target keeps its state and nothing is
  // logged.
  if (read.cancelled()) return;
  if (read.failed()) {
    log.error("Error retrieving data from the cloud: " + read.errorText());
    return;
  }
  const services::Snapshot& node = read.value();
  std::optional<bool> on = node.exists() ? parseBool(node.value().toText()) : std::nullopt;
  if (!on) {
    log.warning("Key '" + key + "' does not exist or is not a valid boolean.");
    return;
  }
  // The target may have gone while the read was under way.
  if (!target) {
    log.error("Target object is not assigned!");
    return;
  }
  target->setActive(*on);
  log.info(std::string("Target object active state set to: ") + (*on ? "True" : "False"));
}

std::string RemoteSwitch::linkFrom(engine::Log& log, const std::string& fallbackURL,
                                   const services::Task<services::Snapshot>& read) {
  // A failed read and an absent node both end in the fallback, which may be empty; openWebsite
  // then logs instead of opening.
  if (read.succeeded() && read.value().exists()) {
    std::string url = read.value().value().toText();
    log.info("Website URL fetched: " + url);
    return url;
  }
  log.warning("Failed to fetch website URL, using fallback.");
  return fallbackURL;
}

void RemoteSwitch::openWebsite(engine::World& world, const std::string& websiteURL) {
  if (websiteURL.empty()) {
    world.log().error("Website URL is not set or is empty.");
    return;
  }
  auto* browser = world.service<services::Browser>();
  if (!browser) {
    world.log().error("No browser is available to open " + websiteURL);
    return;
  }
  browser->openUrl(websiteURL);
}

}  // namespace game
