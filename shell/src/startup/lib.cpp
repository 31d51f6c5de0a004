/*
 * Starts the shell. run registers the services, a managed PendingFiles queue, the command
 * dispatcher and the setup hook on a platform::Builder. It then builds the context on a dedicated
 * thread, hands builder and context to the platform's build function and enters its event loop.
 * Every failure on this path goes through stop, which prints the message to standard error and
 * aborts.
 */
#include "startup/lib.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <pthread.h>
#include <string>
#include <utility>

#include "files/commands.h"
#include "bundle/context.h"
#include "menu/menu.h"
#include "files/os_error.h"
#include "bundle/packed_page.h"
#include "startup/pending_files.h"
#include "services/services.h"

namespace penwick {
namespace {

constexpr std::size_t context_thread_stack = 8 * 1024 * 1024;

[[noreturn]] void stop(const std::string &message) {
  std::fprintf(stderr, "%s\n", message.c_str());
  std::abort();
}

void *context_thread_entry(void *raw_start) {
  // Taking ownership first means the start block is freed once the body returns.
  std::unique_ptr<ContextThreadStart> start(static_cast<ContextThreadStart *>(raw_start));
  pthread_setname_np(pthread_self(), "context-build");
  context_thread_body(std::move(*start));
  return nullptr;
}

// The construction is deep enough to want a larger stack than the main thread may offer.
platform::Context build_context_on_thread(platform::AssetTable assets) {
  auto slot = std::make_shared<ContextSlot>();
  auto start = std::make_unique<ContextThreadStart>(ContextThreadStart{std::move(assets), slot});

  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  // A failing setstacksize skips pthread_create and reaches the same stop with its error code.
  int status = pthread_attr_setstacksize(&attributes, context_thread_stack);
  pthread_t thread{};
  if (status == 0)
    status = pthread_create(&thread, &attributes, context_thread_entry, start.get());
  pthread_attr_destroy(&attributes);
  if (status != 0)
    stop("unable to create thread with 8MiB stack: " + os_error_text(status));
  // Released only after pthread_create succeeded; on every failure path stop has already aborted.
  start.release(); // the thread owns it now

  // The join makes this call synchronous: the thread exists only for its stack, and the slot is
  // read after it has finished.
  if (int joined = pthread_join(thread, nullptr); joined != 0)
    stop("unable to join the context thread: " + os_error_text(joined));
  if (!*slot)
    stop("building the application context failed: no context");
  return std::move(**slot);
}

} // namespace

void program_main(PlatformParts parts) { run(std::move(parts)); }

void run(PlatformParts parts) {
  platform::Builder builder;
  builder.plugin(key_value_store_service())
      .plugin(file_system_service(std::move(parts.start_watch)))
      .plugin(std::move(parts.dialog))
      .plugin(std::move(parts.opener));
  builder.manage(std::make_shared<PendingFiles>());
  builder.invoke_handler(dispatch_command);
  builder.setup(setup_app);

  platform::Context context = build_context_on_thread(packed_page());

  auto app = parts.build(std::move(builder), std::move(context));
  if (!app)
    stop("building the application failed: " + app.error());
  app.value()->run(handle_run_event);
  stop("the event loop returned"); // the backend's run never returns
}

} // namespace penwick
