#pragma once
// The front end compiled into the program: every file of its build as one Brotli stream, keyed by
// its path from the build's root ("/index.html", "/assets/index-<hash>.js"), and the CSP digests
// of its scripts. The bytes stay compressed in the program file; each read decompresses.
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zolt::app {

struct EmbeddedFile {
  std::string_view key;  // begins with "/"; compared exactly, letter case included
  std::span<const unsigned char> brotli;
};

// The digests of one page's inline scripts, each "'sha256-<base64>'".
struct PageScriptHashes {
  std::string_view page;
  std::span<const std::string_view> hashes;
};

// The raw table as the build step generates it.
struct FrontEndTable {
  std::span<const EmbeddedFile> files;
  std::span<const std::string_view> script_hashes;  // one per ".js" file
  std::span<const PageScriptHashes> page_hashes;
};

class FrontEndFiles {
 public:
  explicit FrontEndFiles(FrontEndTable table);

  // The table compiled into this program.
  static const FrontEndFiles& embedded();

  // Every file, sorted by key.
  std::span<const EmbeddedFile> keys() const { return files_; }
  const EmbeddedFile* find(std::string_view key) const;

  // The uncompressed bytes; nothing when the key is missing or its stream does not decode.
  std::optional<std::string> get(std::string_view key) const;

  // The digests the page at `key` needs in script-src: every script file's, then the page's
  // own inline scripts' (none for keys that are not pages).
  std::vector<std::string_view> scriptHashes(std::string_view key) const;

 private:
  std::vector<EmbeddedFile> files_;
  FrontEndTable table_;
};

// Decodes one complete Brotli stream; nothing when the stream is corrupt, truncated or followed
// by stray bytes.
std::optional<std::string> brotli_decompress(std::span<const unsigned char> stream);

}  // namespace zolt::app
