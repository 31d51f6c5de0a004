// Where a page's call goes: the grants, the services' operations and the command dispatcher.
#include <gtest/gtest.h>
#include <stdexcept>

#include "bridge/grants.h"
#include "bridge/router.h"
#include "test_support.h"

namespace penwick::testing {
namespace {

class RouterTest : public ::testing::Test {
protected:
  RouterTest() { app_.context_.grants = main_window_grants(); }

  // Every message must get exactly one answer. When none comes, {false, nullptr} is returned so
  // the test can go on and report that.
  RecordingResponder::Answer send(const std::string &text, const std::string &window = "main",
                                  bool own_page = true) {
    auto responder = std::make_shared<RecordingResponder>();
    router_.route(text, window, own_page, responder);
    EXPECT_EQ(responder->answers.size(), 1u) << text;
    return responder->answers.empty() ? RecordingResponder::Answer{false, nullptr}
                                      : responder->answers[0];
  }

  // A service named "window" with three operations. The title operation echoes its arguments and
  // records the calling window; the "opener.open_url" entry stores the scope it was given; and
  // toggle_maximize throws, to show how a failing handler is answered.
  platform::Service window_part() {
    platform::Service service;
    service.name = "window";
    service.operations = {{"window.title",
                           [this](platform::App &, platform::ServiceCall &call) {
                             calls_.push_back(call.operation + " from " + call.window);
                             call.responder->resolve(call.args);
                           }},
                          {"opener.open_url",
                           [this](platform::App &, platform::ServiceCall &call) {
                             scope_ = call.scope;
                             call.responder->resolve(nullptr);
                           }},
                          {"window.toggle_maximize", [](platform::App &, platform::ServiceCall &) {
                             throw std::runtime_error("boom");
                           }}};
    return service;
  }

  FakeApp app_;
  std::vector<std::string> calls_;
  std::vector<Json> scope_;
  Router router_{app_, {window_part()}, [this](platform::Invocation &invocation) {
                   // Returning false for any other command lets the router answer "not found", as
                   // the read_files case expects.
                   if (invocation.command != "read_file") return false;
                   calls_.push_back("read_file " + invocation.string_arg("path").value());
                   invocation.responder->resolve("text");
                   return true;
                 }};
};

TEST_F(RouterTest, ACommandFromTheOwnPageOfWindowMainGoesToTheDispatcher) {
  auto answer = send(R"({"cmd": "read_file", "args": {"path": "/a.md"}})");
  EXPECT_TRUE(answer.resolved);
  EXPECT_EQ(answer.value, "text");
  EXPECT_EQ(calls_, std::vector<std::string>{"read_file /a.md"});
}

// read_file is refused when it comes from a page that is not the window's own, or from a window
// other than main. Unknown names such as read_files and fs.exists are "not found". A command name
// the grants do not cover is refused by the ACL, and an exception thrown by a handler becomes a
// refusal that carries its message.
TEST_F(RouterTest, RefusalsOfCommandsAndServiceCalls) {
  struct Case {
    std::string text, window;
    bool own_page;
    std::string refusal;
  };
  const Case cases[] = {
      {R"({"cmd": "read_file", "args": {"path": "/a"}})", "main", false,
       "Command read_file not allowed by ACL"},
      {R"({"cmd": "read_file", "args": {"path": "/a"}})", "other", true,
       "Command read_file not allowed by ACL"},
      {R"({"cmd": "read_files", "args": {}})", "main", true, "Command read_files not found"},
      {R"({"cmd": "shell.execute", "args": {}})", "main", true,
       "Command shell.execute not allowed by ACL"},
      {R"({"cmd": "window.title", "args": {}})", "main", false,
       "Command window.title not allowed by ACL"},
      {R"({"cmd": "fs.exists", "args": {}})", "main", true, "Command fs.exists not found"},
      {R"({"cmd": "window.toggle_maximize", "args": {}})", "main", true,
       "the shell failed to handle the call: boom"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.text + " from " + c.window);
    auto answer = send(c.text, c.window, c.own_page);
    EXPECT_FALSE(answer.resolved);
    EXPECT_EQ(answer.value, c.refusal);
  }
  // No refused message reached the dispatcher or an operation, not even the throwing one, since it
  // records nothing before it throws.
  EXPECT_TRUE(calls_.empty());
}

// The title operation answers with its own arguments. open_url receives the scope of the grant
// that allowed it: one entry, allowing https addresses.
TEST_F(RouterTest, AGrantedServiceCallRunsItsOperationWithTheGrantsScope) {
  auto answer = send(R"({"cmd": "window.title", "args": {"label": "main"}})");
  EXPECT_TRUE(answer.resolved);
  EXPECT_EQ(answer.value, Json({{"label", "main"}}));
  EXPECT_EQ(calls_, std::vector<std::string>{"window.title from main"});

  EXPECT_TRUE(send(R"({"cmd": "opener.open_url", "args": {"url": "https://a"}})").resolved);
  ASSERT_EQ(scope_.size(), 1u);
  EXPECT_EQ(scope_[0], Json({{"allow", "https://**"}}));
}

// Empty text, a JSON array, a message with no "cmd" and a message whose "cmd" is not a string are
// all refused before reaching any handler.
TEST_F(RouterTest, AMessageThatIsNoCommandIsRefused) {
  for (const char *text : {"", "[]", R"({"args": {}})", R"({"cmd": 5})"}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(send(text).resolved);
  }
  EXPECT_TRUE(calls_.empty());
}

} // namespace
} // namespace penwick::testing
