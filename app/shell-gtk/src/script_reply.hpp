#pragma once
// The promise a page's bridge call waits on. Answered once, on the main thread; one left
// unanswered rejects when it is dropped, so a page never waits on a call the shell forgot.
#include <memory>
#include <string>
#include <string_view>

typedef struct _JSCValue JSCValue;
typedef struct _WebKitScriptMessageReply WebKitScriptMessageReply;
typedef struct _JSCContext JSCContext;

namespace zolt::shell {

class ScriptReply {
 public:
  // Takes references to the reply and to the context of the message that came with it.
  ScriptReply(JSCValue* message, WebKitScriptMessageReply* reply);
  ~ScriptReply();
  ScriptReply(const ScriptReply&) = delete;
  ScriptReply& operator=(const ScriptReply&) = delete;

  // `answer` is one of the bridge protocol's answer texts. Later calls do nothing.
  void answer(std::string_view text);

 private:
  JSCContext* context_;
  WebKitScriptMessageReply* reply_;
};

// A reply that may be answered from any thread: the answer and the release both travel to the
// main thread.
using SharedScriptReply = std::shared_ptr<ScriptReply>;
SharedScriptReply share_across_threads(std::unique_ptr<ScriptReply> reply);
void answer_from_any_thread(const SharedScriptReply& reply, std::string text);

}  // namespace zolt::shell
