#include <webkit2/webkit2.h>

#include "main_thread.hpp"
#include "script_reply.hpp"
#include <zolt/shell/bridge_protocol.hpp>

namespace zolt::shell {

ScriptReply::ScriptReply(JSCValue* message, WebKitScriptMessageReply* reply)
    : context_(JSC_CONTEXT(g_object_ref(jsc_value_get_context(message)))),
      reply_(webkit_script_message_reply_ref(reply)) {}

ScriptReply::~ScriptReply() {
  answer(error_answer("the shell closed this call without an answer"));
  g_object_unref(context_);
}

void ScriptReply::answer(std::string_view text) {
  if (reply_ == nullptr) return;
  // Answer texts are JSON, which escapes every NUL, so the C string carries all of it.
  JSCValue* value = jsc_value_new_string(context_, std::string(text).c_str());
  webkit_script_message_reply_return_value(reply_, value);
  g_object_unref(value);
  webkit_script_message_reply_unref(reply_);
  reply_ = nullptr;
}

SharedScriptReply share_across_threads(std::unique_ptr<ScriptReply> reply) {
  return SharedScriptReply(reply.release(), [](ScriptReply* released) {
    post_to_main_loop([released] { delete released; });
  });
}

void answer_from_any_thread(const SharedScriptReply& reply, std::string text) {
  post_to_main_loop([reply, text = std::move(text)] { reply->answer(text); });
}

}  // namespace zolt::shell
