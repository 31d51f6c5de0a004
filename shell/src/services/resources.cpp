/*
 * Keeps shared resources under increasing numbers, guarded by one mutex. `add` hands out numbers
 * starting at 1 that are never reused. `close` and `close_all` take resources out of the map under
 * the lock before closing them.
 */
#include "services/resources.h"

namespace penwick {

std::int64_t ResourceTable::add(std::shared_ptr<Resource> resource) {
  std::lock_guard lock(mutex_);
  const std::int64_t rid = next_rid_++;
  resources_.emplace(rid, std::move(resource));
  return rid;
}

std::shared_ptr<Resource> ResourceTable::get(std::int64_t rid) const {
  std::lock_guard lock(mutex_);
  auto it = resources_.find(rid);
  return it == resources_.end() ? nullptr : it->second;
}

bool ResourceTable::close(std::int64_t rid) {
  std::shared_ptr<Resource> resource;
  {
    std::lock_guard lock(mutex_);
    auto it = resources_.find(rid);
    if (it == resources_.end()) return false;
    // Moving the pointer out keeps the resource alive after the erase, so it can be closed once
    // the lock is released.
    resource = std::move(it->second);
    resources_.erase(it);
  }
  resource->close(); // outside the lock: closing may touch the table's users
  return true;
}

void ResourceTable::close_all() {
  std::map<std::int64_t, std::shared_ptr<Resource>> closing;
  {
    std::lock_guard lock(mutex_);
    // Swapping empties the table in one step, and the map's ordering means the resources close in
    // ascending number.
    closing.swap(resources_);
  }
  for (auto &[rid, resource] : closing)
    resource->close();
}

ResourceTable *resources_of(platform::App &app) { return app.state().try_get<ResourceTable>(); }

ResourceTable *resources_for(platform::App &app, platform::ServiceCall &call) {
  ResourceTable *table = resources_of(app);
  if (!table) call.responder->reject("state not managed: the resource table");
  return table;
}

std::string invalid_resource(std::int64_t rid) {
  return "resource id " + std::to_string(rid) + " is invalid";
}

} // namespace penwick
