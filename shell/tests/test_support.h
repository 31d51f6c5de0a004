// Shared helpers of the unit tests: a fake application, a recording responder and a scratch
// directory.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "startup/pending_files.h"
#include "services/resources.h"
#include "shell_api/shell.h"

namespace penwick::testing {

using platform::Json;

class RecordingResponder : public platform::Responder {
public:
  void resolve(Json value) override { answers.push_back({true, std::move(value)}); }
  void reject(Json value) override { answers.push_back({false, std::move(value)}); }

  struct Answer {
    bool resolved;
    Json value;
  };
  std::vector<Answer> answers;
};

// The outcome of one command sent through the dispatcher.
struct CommandOutcome {
  bool handled = false;
  std::vector<RecordingResponder::Answer> answers;

  bool resolved() const { return answers.size() == 1 && answers[0].resolved; }
  bool rejected() const { return answers.size() == 1 && !answers[0].resolved; }
  const Json &value() const { return answers.at(0).value; }
};

CommandOutcome send_command(const std::string &command, const Json &args,
                            platform::ManagedValues &state);

// The answers to one service call.
struct CallOutcome {
  std::vector<RecordingResponder::Answer> answers;

  bool resolved() const { return answers.size() == 1 && answers[0].resolved; }
  bool rejected() const { return answers.size() == 1 && !answers[0].resolved; }
  const Json &value() const { return answers.at(0).value; }
};

// Runs the service's operation `operation` as the grants would hand it over from window
// "main"; throws when the service has no such operation.
CallOutcome call_service(const platform::Service &service, const std::string &operation,
                         const Json &args, platform::App &app, std::vector<Json> scope = {});

// Records every emitted event together with what PendingFiles held at that moment, and every
// message delivered to a channel. Manages a PendingFiles and a ResourceTable, as start-up does.
class FakeApp : public platform::App {
public:
  FakeApp();

  struct Emitted {
    std::string event;
    Json payload;
    std::vector<std::string> queued_at_emit;
  };

  const platform::Context &context() const override { return context_; }
  platform::ManagedValues &state() override { return state_; }
  platform::Window *get_window(const std::string &) override { return nullptr; }
  platform::Status emit(const std::string &event, const Json &payload) override;
  platform::Status deliver(const std::string &window, std::int64_t channel,
                           const Json &message) override {
    delivered.push_back({window, channel, message});
    return platform::success();
  }
  platform::Status set_menu(const platform::MenuBar &) override { return platform::success(); }
  void on_menu_event(platform::MenuListener) override {}
  void run_on_main(std::function<void()> work) override { work(); }
  void exit(int) override {}

  struct Delivered {
    std::string window;
    std::int64_t channel;
    Json message;
  };

  PendingFiles &pending() { return *pending_; }
  ResourceTable &resources() { return *resources_; }
  // A queue copy that the test can read without taking the paths out.
  std::vector<std::string> peek_pending();

  platform::Context context_;
  std::vector<Emitted> emitted;
  std::vector<Delivered> delivered;
  bool fail_emits = false;

private:
  platform::ManagedValues state_;
  std::shared_ptr<PendingFiles> pending_;
  std::shared_ptr<ResourceTable> resources_;
};

// A fresh directory under the system's temporary directory, removed at the end.
class ScratchDirectory {
public:
  ScratchDirectory();
  ~ScratchDirectory();
  ScratchDirectory(const ScratchDirectory &) = delete;
  ScratchDirectory &operator=(const ScratchDirectory &) = delete;

  std::string path(const std::string &name) const { return (root_ / name).string(); }
  const std::filesystem::path &root() const { return root_; }

private:
  std::filesystem::path root_;
};

void write_bytes(const std::string &path, const std::string &bytes);
std::string read_bytes(const std::string &path);

} // namespace penwick::testing
