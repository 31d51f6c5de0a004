// The key-value store service: store files in the application's data directory, handed to the
// page as resources, saved on the page's request and, with unsaved changes, at exit.
#include <map>
#include <memory>

#include "store/key_value_store.h"
#include "services/resources.h"
#include "bridge/service_args.h"
#include "services/services.h"
#include "store/store_file.h"

namespace penwick {

namespace {

using platform::App;
using platform::Json;
using platform::ServiceCall;

// The stores the page has loaded, by file: loading the same file again gives the same store,
// so no stale copy can overwrite a newer one at exit.
struct LoadedStores {
  // Maps a resolved store file path to the number its store was given; an entry can outlive its
  // store after resources.close, which load and save_all_at_exit check for.
  std::map<std::filesystem::path, std::int64_t> rids;
};

// Refuses a missing or non-integer rid with the reader's text, and a number that names nothing or
// a non-store resource with the invalid-resource text; a missing table reads the same as an
// unknown number.
platform::Result<std::shared_ptr<KeyValueStore>> store_of(App &app, ServiceCall &call) {
  using Outcome = platform::Result<std::shared_ptr<KeyValueStore>>;
  auto rid = integer_field(call, "rid");
  if (!rid) return Outcome::failure(rid.error());
  ResourceTable *table = resources_of(app);
  auto store = table ? table->get_as<KeyValueStore>(rid.value()) : nullptr;
  if (!store) return Outcome::failure(invalid_resource(rid.value()));
  return store;
}

void load(LoadedStores &loaded, App &app, ServiceCall &call) {
  ResourceTable *table = resources_for(app, call);
  if (!table) return;
  auto name = string_field(call, "path");
  if (refused(name, call)) return;
  // The directory depends only on the application identifier, and a missing one is refused before
  // the store path is built.
  auto data_dir = app_data_dir(app.context().identifier);
  if (!data_dir)
    return call.responder->reject("no data directory: neither XDG_DATA_HOME nor HOME is set");
  auto path = store_path(*data_dir, name.value());
  if (refused(path, call)) return;
  // A known path whose store is still in the table answers with the old number; one whose store
  // was closed is forgotten, so a fresh store is created and numbered below.
  if (auto known = loaded.rids.find(path.value()); known != loaded.rids.end()) {
    if (table->get_as<KeyValueStore>(known->second)) return call.responder->resolve(known->second);
    loaded.rids.erase(known);
  }
  const auto rid = table->add(std::make_shared<KeyValueStore>(path.value()));
  loaded.rids.emplace(path.value(), rid);
  call.responder->resolve(rid);
}

void get(App &app, ServiceCall &call) {
  auto store = store_of(app, call);
  if (refused(store, call)) return;
  auto key = string_field(call, "key");
  if (refused(key, call)) return;
  auto value = store.value()->get(key.value());
  // Answers [value, found] so the page can tell a stored null from a missing key, for example
  // [null, true] against [null, false].
  call.responder->resolve(Json::array({value ? *value : Json(nullptr), value.has_value()}));
}

void set(App &app, ServiceCall &call) {
  auto store = store_of(app, call);
  if (refused(store, call)) return;
  auto key = string_field(call, "key");
  if (refused(key, call)) return;
  auto value = call.args.find("value");
  // A call without a value stores null rather than being refused.
  store.value()->set(key.value(), value == call.args.end() ? Json(nullptr) : *value);
  call.responder->resolve(nullptr);
}

void erase(App &app, ServiceCall &call) {
  auto store = store_of(app, call);
  if (refused(store, call)) return;
  auto key = string_field(call, "key");
  if (refused(key, call)) return;
  call.responder->resolve(store.value()->erase(key.value()));
}

void clear(App &app, ServiceCall &call) {
  auto store = store_of(app, call);
  if (refused(store, call)) return;
  store.value()->clear();
  call.responder->resolve(nullptr);
}

void entries(App &app, ServiceCall &call) {
  auto store = store_of(app, call);
  if (refused(store, call)) return;
  call.responder->resolve(store.value()->entries());
}

void save(App &app, ServiceCall &call) {
  auto store = store_of(app, call);
  if (refused(store, call)) return;
  // A failed save is refused with the store's own error text.
  auto saved = store.value()->save();
  if (!saved) return call.responder->reject(saved.error());
  call.responder->resolve(nullptr);
}

// Only stores still in the table are saved, and the result of save_if_changed is dropped since
// nothing is left to answer at exit.
void save_all_at_exit(LoadedStores &loaded, App &app) {
  ResourceTable *table = resources_of(app);
  if (!table) return;
  for (const auto &[path, rid] : loaded.rids)
    if (auto store = table->get_as<KeyValueStore>(rid)) (void)store->save_if_changed();
}

} // namespace

platform::Service key_value_store_service() {
  // One LoadedStores is shared by the load operation and the exit hook through the captured
  // pointer, so both see the same path-to-number map.
  auto loaded = std::make_shared<LoadedStores>();
  platform::Service service;
  service.name = "store";
  service.operations = {
      {"store.load", [loaded](App &app, ServiceCall &call) { load(*loaded, app, call); }},
      {"store.get", get},
      {"store.set", set},
      {"store.delete", erase},
      {"store.clear", clear},
      {"store.entries", entries},
      {"store.save", save},
  };
  service.on_exit = [loaded](App &app) { save_all_at_exit(*loaded, app); };
  return service;
}

} // namespace penwick
