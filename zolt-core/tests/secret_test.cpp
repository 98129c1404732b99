#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <type_traits>
#include <zolt/core/secret.hpp>

namespace zolt {
namespace {

template <class T>
concept Streamable = requires(std::ostream& out, const T& value) {
  out << value;
};

static_assert(!Streamable<Secret>, "a secret must never print itself");
static_assert(!fmt::is_formattable<Secret>::value, "a secret must never format itself");
static_assert(!std::is_copy_constructible_v<Secret> && !std::is_copy_assignable_v<Secret>);
static_assert(!std::is_convertible_v<Secret, std::string> &&
              !std::is_convertible_v<Secret, std::string_view>);
static_assert(!std::is_constructible_v<Secret, std::string&>, "taking a text wipes it: move it in");

TEST(Secret, TakesTheTextAndWipesTheCallersString) {
  // A short text lives inside the string object, a long one on the heap: both are wiped.
  for (std::string text :
       {"hunter2", "a much longer api secret that the string keeps on the heap"}) {
    SCOPED_TRACE(text.size());
    const std::string original = text;
    const char* buffer = text.data();
    const std::size_t capacity = text.capacity();

    Secret secret(std::move(text));
    EXPECT_EQ(secret.expose(), original);
    EXPECT_EQ(secret.size(), original.size());
    EXPECT_TRUE(text.empty());
    EXPECT_TRUE(std::all_of(buffer, buffer + capacity, [](char c) { return c == 0; }));
  }
}

TEST(Secret, MovingHandsTheTextOverAndAssignmentReplacesIt) {
  Secret first(std::string("token-1"));
  Secret second(std::move(first));
  EXPECT_TRUE(first.empty());
  EXPECT_EQ(first.expose(), "");
  EXPECT_EQ(second.expose(), "token-1");

  second = Secret(std::string("token-2"));
  EXPECT_EQ(second.expose(), "token-2");
  second = Secret();
  EXPECT_TRUE(second.empty());
}

TEST(Secret, ComparesByContent) {
  struct Case {
    const char* a;
    const char* b;
    bool equal;
  };
  for (auto [a, b, equal] : {
           Case{"same", "same", true},
           Case{"same", "sane", false},
           Case{"short", "longer", false},
           Case{"", "", true},
           Case{"", "x", false},
       }) {
    EXPECT_EQ(Secret(a) == Secret(b), equal) << a << " vs " << b;
  }
  EXPECT_TRUE(Secret() == Secret(""));
}

}  // namespace
}  // namespace zolt
