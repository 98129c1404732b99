#pragma once
// The scripts every application page gets before its own scripts run.
typedef struct _WebKitUserContentManager WebKitUserContentManager;

namespace zolt::shell {

// The bridge (`__ZOLT_SHELL__`, `__ZOLT_BRIDGE__` with invoke, listen and unlisten) and the link
// opener, on the top frame of each page.
void add_page_scripts(WebKitUserContentManager* manager);

}  // namespace zolt::shell
