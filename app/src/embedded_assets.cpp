#include <brotli/decode.h>

#include <algorithm>
#include <memory>
#include <zolt/app/embedded_assets.hpp>

#include "front_end_table.hpp"

namespace zolt::app {

namespace {

bool by_key(const EmbeddedFile& a, const EmbeddedFile& b) { return a.key < b.key; }

}  // namespace

FrontEndFiles::FrontEndFiles(FrontEndTable table)
    : files_(table.files.begin(), table.files.end()), table_(table) {
  std::sort(files_.begin(), files_.end(), by_key);
}

const FrontEndFiles& FrontEndFiles::embedded() {
  static const FrontEndFiles files(embedded_front_end_table());
  return files;
}

const EmbeddedFile* FrontEndFiles::find(std::string_view key) const {
  auto it = std::lower_bound(files_.begin(), files_.end(), EmbeddedFile{key, {}}, by_key);
  return it != files_.end() && it->key == key ? &*it : nullptr;
}

std::optional<std::string> FrontEndFiles::get(std::string_view key) const {
  const EmbeddedFile* file = find(key);
  if (file == nullptr) return std::nullopt;
  return brotli_decompress(file->brotli);
}

std::vector<std::string_view> FrontEndFiles::scriptHashes(std::string_view key) const {
  std::vector<std::string_view> hashes(table_.script_hashes.begin(), table_.script_hashes.end());
  for (const auto& page : table_.page_hashes) {
    if (page.page == key) hashes.insert(hashes.end(), page.hashes.begin(), page.hashes.end());
  }
  return hashes;
}

std::optional<std::string> brotli_decompress(std::span<const unsigned char> stream) {
  std::unique_ptr<BrotliDecoderState, decltype(&BrotliDecoderDestroyInstance)> decoder(
      BrotliDecoderCreateInstance(nullptr, nullptr, nullptr), &BrotliDecoderDestroyInstance);
  if (!decoder) return std::nullopt;
  std::string out;
  const uint8_t* next_in = stream.data();
  size_t available_in = stream.size();
  BrotliDecoderResult result;
  do {
    uint8_t chunk[64 * 1024];
    uint8_t* next_out = chunk;
    size_t available_out = sizeof chunk;
    result = BrotliDecoderDecompressStream(decoder.get(), &available_in, &next_in, &available_out,
                                           &next_out, nullptr);
    out.append(reinterpret_cast<const char*>(chunk), next_out - chunk);
  } while (result == BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT);
  if (result != BROTLI_DECODER_RESULT_SUCCESS || available_in != 0) return std::nullopt;
  return out;
}

}  // namespace zolt::app
