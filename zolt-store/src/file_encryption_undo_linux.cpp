#include <zolt/store/file_encryption_undo.hpp>

namespace zolt::store {
namespace {

class NoFileEncryption final : public FileEncryption {
 public:
  bool is_encrypted(const std::filesystem::path&) override { return false; }
  std::expected<void, std::error_code> decrypt(const std::filesystem::path&) override { return {}; }
};

}  // namespace

std::unique_ptr<FileEncryption> platform_file_encryption() {
  return std::make_unique<NoFileEncryption>();
}

}  // namespace zolt::store
