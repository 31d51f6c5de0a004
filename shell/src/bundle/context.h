// The application context: built once at start-up, on a thread of its own.
#pragma once

#include <memory>
#include <optional>

#include "shell_api/context.h"

namespace penwick {

// Everything the application knows about itself, around the packed page handed in.
// Reads only compiled-in values.
platform::Context generated_context(platform::AssetTable assets);

// Filled once by the construction thread; `run` takes the context out after the join.
using ContextSlot = std::optional<platform::Context>;

struct ContextThreadStart {
  platform::AssetTable assets;
  std::shared_ptr<ContextSlot> slot;
};

// The construction thread's work: builds the context into the slot, then lets go of the slot.
// A failed construction ends the process here with its own message.
void context_thread_body(ContextThreadStart start);

} // namespace penwick
