// Where a call from a page goes. A name with a "." is a service call: the grants check it, then
// the operation that a service registered runs. Any other name is one of the application's
// commands, taken only from its own page in window "main", and goes to the dispatcher.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "bridge/bridge_message.h"
#include "shell_api/shell.h"

namespace penwick {

class Router {
public:
  // The services' operations are looked up by name; `app` must outlive the router.
  Router(platform::App &app, const std::vector<platform::Service> &services,
         platform::CommandDispatcher dispatcher);

  // `text` is the message's JSON; `window` the label of the calling page's window;
  // `own_page` whether that page is the application's own. Answers `responder` exactly once
  // unless a handler keeps it to answer later.
  void route(std::string_view text, const std::string &window, bool own_page,
             std::shared_ptr<platform::Responder> responder) const;
  void route(BridgeMessage message, const std::string &window, bool own_page,
             std::shared_ptr<platform::Responder> responder) const;

private:
  void call_service(BridgeMessage message, const std::string &window, bool own_page,
                    std::shared_ptr<platform::Responder> responder) const;
  void call_command(BridgeMessage message, const std::string &window, bool own_page,
                    std::shared_ptr<platform::Responder> responder) const;

  platform::App &app_;
  std::map<std::string, platform::ServiceOperation, std::less<>> operations_;
  platform::CommandDispatcher dispatcher_;
};

} // namespace penwick
