/*
 * Serves the web view's two custom schemes from callbacks that WebKit runs once per request, both
 * reading the same SchemeSources handed over as user data at registration. The app scheme passes
 * bridge posts to the router and otherwise unpacks the requested key from the asset table. The
 * asset scheme unescapes a path, checks it against the asset scope's patterns and reads the file
 * whole. Every answer is an in-memory stream whose headers come from set_headers, which adds the
 * content security policy only when asked to.
 */
#include "platform/schemes.h"

#include <string_view>

#include <libsoup/soup.h>
#include <webkit2/webkit2.h>

#include "bundle/asset_table.h"
#include "bridge/content_policy.h"
#include "files/local_asset.h"
#include "bridge/page_secrets.h"
#include "platform/bridge.h"
#include "platform/gobject.h"
#include "bridge/scope_pattern.h"

namespace penwick::platform {

std::string app_url(const std::string &page) {
  return std::string(app_origin) + "/" + (page.starts_with("/") ? page.substr(1) : page);
}

bool is_app_url(const char *uri) {
  return uri && std::string_view(uri).starts_with(std::string(app_origin) + "/");
}

namespace {

// The type goes into the headers as well, where the page's fetch() reads it. The
// application's own responses carry its content policy.
void set_headers(WebKitURISchemeResponse *response, const std::string &content_type,
                 bool own_page) {
  webkit_uri_scheme_response_set_content_type(response, content_type.c_str());
  SoupMessageHeaders *headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_replace(headers, "Content-Type", content_type.c_str());
  if (own_page)
    soup_message_headers_replace(
        headers, "Content-Security-Policy",
        content_security_policy(page_secrets().style_nonce).c_str());
  webkit_uri_scheme_response_set_http_headers(response, headers); // takes the headers over
}

void respond(WebKitURISchemeRequest *request, std::string body, const std::string &content_type,
             int status) {
  // The length is read before the body is moved into the bytes, since the move leaves `body`
  // empty.
  const gsize length = body.size();
  auto bytes = bytes_from(std::move(body));
  auto stream = adopt(g_memory_input_stream_new_from_bytes(bytes.get()));
  auto response = adopt(webkit_uri_scheme_response_new(stream.get(), static_cast<gint64>(length)));
  webkit_uri_scheme_response_set_status(response.get(), status, nullptr);
  // Every response built here carries the content policy, including the 403 and error answers of
  // the asset scheme.
  set_headers(response.get(), content_type, true);
  webkit_uri_scheme_request_finish_with_response(request, response.get());
}

void respond_not_found(WebKitURISchemeRequest *request) {
  respond(request, "Not Found", "text/plain", 404);
}

// penwick://app/<key>: the page, unpacked from the asset table on each request; and the
// messages that the page posts to the bridge.
void serve_app_page(WebKitURISchemeRequest *request, gpointer data) {
  // The pointer registered in register_schemes; the sources must outlive the web context that
  // calls back here.
  const auto &sources = *static_cast<const SchemeSources *>(data);
  if (!is_app_url(webkit_uri_scheme_request_get_uri(request)))
    return respond_not_found(request);
  // Bridge posts are taken before the asset lookup, so they never reach the asset table.
  if (is_bridge_request(request))
    return answer_bridge_request(
        sources.router, request,
        sources.window_of(webkit_uri_scheme_request_get_web_view(request)));
  // The key keeps the path's leading slash, e.g. "/index.html", and the same key chooses the
  // content type.
  const std::string key = webkit_uri_scheme_request_get_path(request);
  auto body = unpack_asset(sources.context.assets, key);
  if (!body)
    return respond_not_found(request);
  respond(request, std::move(*body), content_type_for(key), 200);
}

// asset://localhost/<encodeURIComponent(path)>: the local file at the path, when the asset
// scope admits it, read whole up to a bound (a file that never ends would otherwise stream
// into the web process without end).
void serve_local_file(WebKitURISchemeRequest *request, gpointer data) {
  const auto &scope = static_cast<const SchemeSources *>(data)->context.security.asset_scope;
  std::string_view encoded = webkit_uri_scheme_request_get_path(request);
  if (encoded.starts_with("/"))
    encoded.remove_prefix(1);
  // Slashes inside the path arrive encoded, so after the URL's own slash is dropped
  // "%2Fhome%2Fu%2Fa.png" becomes "/home/u/a.png"; a null result or a relative path is answered
  // 404.
  GCharPtr path(g_uri_unescape_string(std::string(encoded).c_str(), nullptr));
  if (!path || !g_path_is_absolute(path.get()))
    return respond_not_found(request);
  bool admitted = false;
  // One matching pattern is enough; an empty scope admits nothing and answers 403.
  for (const auto &pattern : scope)
    admitted = admitted || matches_pattern(pattern, path.get());
  if (!admitted)
    return respond(request, "Forbidden", "text/plain", 403);
  LocalAsset asset = read_local_asset(path.get());
  // A failed read keeps the reader's own status and body, sent as plain text.
  if (asset.status != 200)
    return respond(request, std::move(asset.body), "text/plain", asset.status);
  const std::string type = content_type_for(path.get());
  const gsize length = asset.body.size();
  auto bytes = bytes_from(std::move(asset.body));
  auto stream = adopt(g_memory_input_stream_new_from_bytes(bytes.get()));
  auto response = adopt(webkit_uri_scheme_response_new(stream.get(), static_cast<gint64>(length)));
  // Local files get no content security policy, unlike the responses built by respond().
  set_headers(response.get(), type, false);
  webkit_uri_scheme_request_finish_with_response(request, response.get());
}

} // namespace

void register_schemes(WebKitWebContext *web_context, const SchemeSources &sources) {
  // WebKit takes the user data as a non-const pointer; both callbacks only read through it.
  auto *data = const_cast<SchemeSources *>(&sources);
  webkit_web_context_register_uri_scheme(web_context, app_scheme, serve_app_page, data, nullptr);
  webkit_web_context_register_uri_scheme(web_context, "asset", serve_local_file, data, nullptr);
}

} // namespace penwick::platform
