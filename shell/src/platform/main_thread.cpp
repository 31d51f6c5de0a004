/*
 * Records which thread runs the event loop and hands work to that thread through a one-shot GLib
 * idle source, which owns a heap copy of the work until it has run.
 */
#include "platform/main_thread.h"

#include <thread>

#include <glib.h>

namespace penwick::platform {
namespace {
// Default-constructed, so it matches no running thread until mark_main_thread is called.
std::thread::id main_thread_id;
}

void mark_main_thread() { main_thread_id = std::this_thread::get_id(); }

bool on_main_thread() { return std::this_thread::get_id() == main_thread_id; }

void post_to_main(std::function<void()> work) {
  auto *job = new std::function<void()>(std::move(work));
  g_idle_add_full(
      G_PRIORITY_DEFAULT,
      [](gpointer data) -> gboolean {
        (*static_cast<std::function<void()> *>(data))();
        // Runs once; removing the source calls the destroy notify, which deletes the job.
        return G_SOURCE_REMOVE;
      },
      job, [](gpointer data) { delete static_cast<std::function<void()> *>(data); });
}

} // namespace penwick::platform
