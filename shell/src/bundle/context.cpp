/*
 * Builds the application context from the compiled-in manifest JSON and the packed page, and runs
 * that build on the construction thread. Required keys are read with at(), which throws on a
 * missing key, and with get(), which throws on a wrong type. context_thread_body turns any such
 * std::exception into a message and an abort, so a bad manifest stops start-up instead of leaving
 * a partly built context.
 */
#include "bundle/context.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <stdexcept>
#include <utility>

#include <nlohmann/json.hpp>

#include "bridge/grants.h"
#include "bundle/manifest_data.h"

namespace penwick {
namespace {

using Json = nlohmann::json;

// sscanf stops after the third number, so "1.2.3-beta" is accepted as 1, 2, 3, while "1.2"
// converts only two numbers and throws.
platform::SemanticVersion parse_version(const std::string &text) {
  platform::SemanticVersion version;
  if (std::sscanf(text.c_str(), "%u.%u.%u", &version.major, &version.minor, &version.patch) != 3)
    throw std::runtime_error("manifest: version \"" + text + "\" is not major.minor.patch");
  return version;
}

// A missing key gives nothing; a key that is present must hold a number, or get throws.
std::optional<double> optional_number(const Json &record, const char *key) {
  if (!record.contains(key))
    return std::nullopt;
  return record.at(key).get<double>();
}

// Keys the manifest leaves out keep the shell's defaults.
platform::WindowConfig window_config(const Json &record) {
  platform::WindowConfig window;
  window.label = record.at("label").get<std::string>();
  // value() returns the default only when the key is absent; a present key of the wrong type still
  // throws.
  window.title = record.value("title", window.title);
  window.url = record.value("url", window.url);
  window.width = record.value("width", window.width);
  window.height = record.value("height", window.height);
  window.min_width = optional_number(record, "minWidth");
  window.min_height = optional_number(record, "minHeight");
  window.max_width = optional_number(record, "maxWidth");
  window.max_height = optional_number(record, "maxHeight");
  return window;
}

// The package's crate name is read from its "packageName" key.
platform::PackageInfo package_info(const Json &package, const platform::SemanticVersion &version) {
  return {
      .name = package.at("name").get<std::string>(),
      .version = version,
      .authors = package.at("authors").get<std::string>(),
      .description = package.at("description").get<std::string>(),
      .crate_name = package.at("packageName").get<std::string>(),
  };
}

platform::SecuritySettings security_settings(const Json &security) {
  platform::SecuritySettings settings;
  // The key must be present, but it may be null, which leaves the policy at its default.
  const Json &policy = security.at("contentSecurityPolicy");
  if (!policy.is_null())
    settings.content_security_policy = policy.get<std::string>();
  settings.asset_scope = security.at("assetScope").get<std::vector<std::string>>();
  return settings;
}

} // namespace

platform::Context generated_context(platform::AssetTable assets) {
  const Json manifest = Json::parse(manifest_text());
  platform::Context context;
  context.product_name = manifest.at("productName").get<std::string>();
  context.version = manifest.at("version").get<std::string>();
  // The version text is parsed before the package is read, so package_info can take the parsed
  // form; the text itself is kept as well.
  context.semantic_version = parse_version(context.version);
  context.identifier = manifest.at("identifier").get<std::string>();
  context.package = package_info(manifest.at("package"), context.semantic_version);
  // Windows keep the order in which the manifest lists them.
  for (const Json &record : manifest.at("windows"))
    context.windows.push_back(window_config(record));
  context.bundle.icons = manifest.at("bundle").at("icons").get<std::vector<std::string>>();
  // The manifest's "minimumMacosVersion" fills minimum_system_version.
  context.bundle.minimum_system_version =
      manifest.at("bundle").at("minimumMacosVersion").get<std::string>();
  context.security = security_settings(manifest.at("security"));
  context.default_window_icon = default_window_icon();
  context.grants = main_window_grants();
  context.assets = std::move(assets);
  return context;
}

void context_thread_body(ContextThreadStart start) {
  // The context is assigned before the slot is let go, so the slot is full by the time this thread
  // drops its reference.
  try {
    *start.slot = generated_context(std::move(start.assets));
  } catch (const std::exception &error) {
    std::fprintf(stderr, "building the application context failed: %s\n", error.what());
    // abort ends the process at once, without running atexit handlers or static destructors.
    std::abort();
  }
  start.slot.reset();
}

} // namespace penwick
