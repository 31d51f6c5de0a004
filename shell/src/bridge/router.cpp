/*
 * Turns a page's call into exactly one route. The text is parsed into a bridge message, and its
 * name chooses the road. A service call is first authorized by the grants, which also yield the
 * scope that the operation receives. A command is taken only from the application's own page in
 * window "main" and goes to the dispatcher. A parse failure, a refusal, an unknown name or a
 * std::exception thrown during routing each ends as a rejection of the responder.
 */
#include "bridge/router.h"

#include <exception>
#include <utility>

#include "bridge/grants.h"

namespace penwick {

using platform::Responder;

namespace {

// Any dot anywhere counts, so "fs.read", ".x" and "x." all take the service road.
bool is_service_call(const std::string &cmd) { return cmd.find('.') != std::string::npos; }

} // namespace

Router::Router(platform::App &app, const std::vector<platform::Service> &services,
               platform::CommandDispatcher dispatcher)
    : app_(app), dispatcher_(std::move(dispatcher)) {
  // std::map::emplace keeps the first entry for a name, so a later service's operation with the
  // same name is ignored.
  for (const auto &service : services)
    for (const auto &[name, operation] : service.operations)
      operations_.emplace(name, operation);
}

void Router::route(std::string_view text, const std::string &window, bool own_page,
                   std::shared_ptr<Responder> responder) const {
  auto message = parse_bridge_message(text);
  // An unparseable message is answered with the parser's own error text and reaches neither road.
  if (!message) return responder->reject(message.error());
  route(std::move(message.value()), window, own_page, std::move(responder));
}

void Router::route(BridgeMessage message, const std::string &window, bool own_page,
                   std::shared_ptr<Responder> responder) const {
  // Only exceptions derived from std::exception that are thrown before the handler returns are
  // caught here; others propagate to the caller.
  try {
    if (is_service_call(message.cmd))
      call_service(std::move(message), window, own_page, responder);
    else
      call_command(std::move(message), window, own_page, responder);
  } catch (const std::exception &error) {
    responder->reject(std::string("the shell failed to handle the call: ") + error.what());
  }
}

void Router::call_service(BridgeMessage message, const std::string &window, bool own_page,
                          std::shared_ptr<Responder> responder) const {
  // Authorization comes before the lookup, so a name the grants refuse gets the grants' error even
  // when no operation by that name exists.
  auto scope = authorize(app_.context(), message.cmd, window, own_page);
  if (!scope) return responder->reject(scope.error());
  auto operation = operations_.find(message.cmd);
  if (operation == operations_.end())
    return responder->reject("Command " + message.cmd + " not found");
  // The call carries the scope the grants produced; the operation answers through the responder it
  // holds.
  platform::ServiceCall call{message.cmd, std::move(message.args), window, std::move(scope.value()),
                             std::move(responder)};
  operation->second(app_, call);
}

void Router::call_command(BridgeMessage message, const std::string &window, bool own_page,
                          std::shared_ptr<Responder> responder) const {
  // A foreign page or any other window is refused before the dispatcher sees the name.
  if (!own_page || window != "main")
    return responder->reject("Command " + message.cmd + " not allowed by ACL");
  platform::Invocation invocation{message.cmd, message.args, app_.state(), responder};
  // An empty dispatcher and a dispatcher that returns false both give "not found"; true means the
  // dispatcher took the command and answers it.
  if (!dispatcher_ || !dispatcher_(invocation))
    responder->reject("Command " + message.cmd + " not found");
}

} // namespace penwick
