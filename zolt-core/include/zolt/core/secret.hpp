#pragma once
// A secret text (password, token, key) that leaves no copy of itself behind.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace zolt {

// Move-only. Its buffer is wiped when the secret is destroyed or assigned over, and moving hands
// the buffer over rather than copying it. It has no stream or format output: code that needs the
// text asks for it by name with expose().
class Secret {
 public:
  Secret() = default;
  // Takes the text and wipes the caller's string, so no plain copy stays behind there.
  explicit Secret(std::string&& text);
  Secret(Secret&& other) noexcept;
  Secret& operator=(Secret&& other) noexcept;
  Secret(const Secret&) = delete;
  Secret& operator=(const Secret&) = delete;
  ~Secret();

  std::string_view expose() const { return {data_.get(), size_}; }
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }

  // Constant time for texts of equal length; only the length can show through timing.
  friend bool operator==(const Secret& a, const Secret& b);

 private:
  void wipe();

  std::unique_ptr<char[]> data_;
  std::size_t size_ = 0;
};

}  // namespace zolt
