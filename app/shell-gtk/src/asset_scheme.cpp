#include <webkit2/webkit2.h>

#include "asset_scheme.hpp"
#include <zolt/app/asset_server.hpp>
#include <zolt/log/log.hpp>
#include <zolt/shell/app_origin.hpp>
#include <zolt/shell/gtk_shell.hpp>

namespace zolt::shell {

namespace {

app::AssetResponse answer_for(const app::AppContext& app, const char* uri) {
  auto path = app_uri_path(uri);
  if (!path) {
    app::AssetResponse missing;
    missing.status = 404;
    return missing;
  }
  return app::serve(app.files.get(), app.security, *path);
}

void serve_request(WebKitURISchemeRequest* request, gpointer data) {
  const auto& app = *static_cast<const app::AppContext*>(data);
  const char* uri = webkit_uri_scheme_request_get_uri(request);
  app::AssetResponse answer = answer_for(app, uri);
  for (const std::string& miss : answer.misses) {
    log::debug(kShellTarget, "no embedded file", log::kv("key", miss));
  }

  auto* body = new std::string(std::move(answer.body));
  GBytes* bytes = g_bytes_new_with_free_func(
      body->data(), body->size(), [](gpointer owned) { delete static_cast<std::string*>(owned); },
      body);
  GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
  WebKitURISchemeResponse* response =
      webkit_uri_scheme_response_new(stream, static_cast<gint64>(g_bytes_get_size(bytes)));
  webkit_uri_scheme_response_set_status(response, static_cast<guint>(answer.status), nullptr);
  if (!answer.content_type.empty()) {
    webkit_uri_scheme_response_set_content_type(response, answer.content_type.c_str());
  }
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  if (answer.content_security_policy) {
    soup_message_headers_append(headers, "Content-Security-Policy",
                                answer.content_security_policy->c_str());
  }
  webkit_uri_scheme_response_set_http_headers(response, headers);
  webkit_uri_scheme_request_finish_with_response(request, response);
  g_object_unref(response);
  g_object_unref(stream);
  g_bytes_unref(bytes);
}

}  // namespace

void register_asset_scheme(WebKitWebContext* context, const app::AppContext& app) {
  const std::string scheme(kAppScheme);
  webkit_web_context_register_uri_scheme(context, scheme.c_str(), serve_request,
                                         const_cast<app::AppContext*>(&app), nullptr);
  // A secure, CORS-enabled origin: module scripts load with CORS, and the pages are a secure
  // context like any https page.
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  webkit_security_manager_register_uri_scheme_as_secure(security, scheme.c_str());
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme.c_str());
}

}  // namespace zolt::shell
