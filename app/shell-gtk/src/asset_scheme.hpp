#pragma once
// Serves the application's own origin from the embedded front end on the shared web context.
#include <zolt/app/app_config.hpp>

typedef struct _WebKitWebContext WebKitWebContext;

namespace zolt::shell {

// `app` must outlive the context. Pages carry the content security policy as a header.
void register_asset_scheme(WebKitWebContext* context, const app::AppContext& app);

}  // namespace zolt::shell
