// The event loop's thread: GTK and WebKit may be touched only from it.
#pragma once

#include <functional>

namespace penwick::platform {

// Remembers the calling thread as the main thread; called once when the application is built.
void mark_main_thread();
bool on_main_thread();
// Runs `work` on the main thread at the loop's next idle moment (also when called from it).
void post_to_main(std::function<void()> work);

} // namespace penwick::platform
