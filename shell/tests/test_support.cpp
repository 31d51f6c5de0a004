/*
 * Implements the test helpers: running a command or a service operation with a responder that
 * records every answer, a fake application that logs events and channel messages, a scratch
 * directory, and whole-file reads and writes. The fake app registers its PendingFiles and
 * ResourceTable in its managed state so that code under test can find them there.
 */
#include "test_support.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "files/commands.h"

namespace penwick::testing {

CommandOutcome send_command(const std::string &command, const Json &args,
                            platform::ManagedValues &state) {
  auto responder = std::make_shared<RecordingResponder>();
  platform::Invocation invocation{command, args, state, responder};
  CommandOutcome outcome;
  // handled tells whether the dispatcher took the command; answers hold whatever the handler sent,
  // possibly nothing.
  outcome.handled = dispatch_command(invocation);
  outcome.answers = responder->answers;
  return outcome;
}

CallOutcome call_service(const platform::Service &service, const std::string &operation,
                         const Json &args, platform::App &app, std::vector<Json> scope) {
  // Runs the first operation whose name matches, as a call from window main with the given scope.
  for (const auto &[name, run] : service.operations) {
    if (name != operation) continue;
    auto responder = std::make_shared<RecordingResponder>();
    platform::ServiceCall call{operation, args, "main", std::move(scope), responder};
    run(app, call);
    return {responder->answers};
  }
  throw std::invalid_argument("service " + service.name + " has no operation " + operation);
}

FakeApp::FakeApp()
    : pending_(std::make_shared<PendingFiles>()), resources_(std::make_shared<ResourceTable>()) {
  state_.manage(pending_);
  state_.manage(resources_);
}

platform::Status FakeApp::emit(const std::string &event, const Json &payload) {
  // The queue is captured before any failure is returned, so tests see what was pending when the
  // event went out even when emitting fails.
  emitted.push_back({event, payload, peek_pending()});
  if (fail_emits)
    return platform::Status::failure("no listener");
  return platform::success();
}

std::vector<std::string> FakeApp::peek_pending() {
  // take_all empties the queue, so each path is pushed back in order to leave it as it was.
  std::vector<std::string> paths = pending_->take_all();
  for (const std::string &path : paths)
    pending_->push(path);
  return paths;
}

ScratchDirectory::ScratchDirectory() {
  std::string pattern = (std::filesystem::temp_directory_path() / "penwick-test-XXXXXX").string();
  // mkdtemp fills in the XXXXXX in place and creates the directory, which is why the string's own
  // buffer is passed.
  if (!mkdtemp(pattern.data()))
    throw std::runtime_error("mkdtemp failed");
  root_ = pattern;
}

ScratchDirectory::~ScratchDirectory() {
  // The error code keeps the destructor from throwing when removal fails.
  std::error_code ignored;
  std::filesystem::remove_all(root_, ignored);
}

void write_bytes(const std::string &path, const std::string &bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
  // The stream is checked after writing, so a failed open or a failed write both throw.
  if (!out)
    throw std::runtime_error("cannot write " + path);
}

std::string read_bytes(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  if (!in)
    throw std::runtime_error("cannot read " + path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

} // namespace penwick::testing
