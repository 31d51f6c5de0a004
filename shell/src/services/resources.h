// Handles that services give the page for things that outlive one call (a loaded store, a
// file watch). The page names them by number and releases them through "resources.close".
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>

#include "shell_api/shell.h"

namespace penwick {

class Resource {
public:
  virtual ~Resource() = default;
  // Called once when the page closes the handle, or when the application ends.
  virtual void close() {}
};

class ResourceTable {
public:
  std::int64_t add(std::shared_ptr<Resource> resource);
  std::shared_ptr<Resource> get(std::int64_t rid) const;
  template <class T> std::shared_ptr<T> get_as(std::int64_t rid) const {
    return std::dynamic_pointer_cast<T>(get(rid));
  }
  // False when no resource has that number.
  bool close(std::int64_t rid);
  void close_all();

private:
  mutable std::mutex mutex_;
  std::map<std::int64_t, std::shared_ptr<Resource>> resources_;
  std::int64_t next_rid_ = 1;
};

// The application's table, a managed value that the shell places with its own resources part;
// shared by the store, the file-system and the resources services. Null when none was placed.
ResourceTable *resources_of(platform::App &app);

// The application's table, or null with the call refused.
ResourceTable *resources_for(platform::App &app, platform::ServiceCall &call);

// The refusal of a handle that names no resource (of the kind the operation takes).
std::string invalid_resource(std::int64_t rid);

} // namespace penwick
