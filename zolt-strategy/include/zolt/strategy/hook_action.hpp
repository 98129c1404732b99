#pragma once
// The action word of a signal, as webhook alerts and timed entries carry it.
#include <array>
#include <cstdint>
#include <type_traits>
#include <zolt/core/json_reader.hpp>
#include <zolt/strategy/enum_json.hpp>

namespace zolt::strategy {

enum class HookAction : std::uint8_t { Buy, Sell, Exit, ExitAll, CloseLong, CloseShort, Test };
constexpr auto json_enum_texts(std::type_identity<HookAction>) {
  using E = json::EnumText<HookAction>;
  using enum HookAction;
  return std::array{E{Buy, "buy"},
                    E{Sell, "sell"},
                    E{Exit, "exit"},
                    E{ExitAll, "exit_all"},
                    E{CloseLong, "close_long"},
                    E{CloseShort, "close_short"},
                    E{Test, "test"}};
}

}  // namespace zolt::strategy
