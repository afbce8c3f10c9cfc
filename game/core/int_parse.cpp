#include "game/core/int_parse.h"

#include <cstdint>

namespace game::core {

int intParse::ParseFast(std::string_view value) {
    // Unsigned arithmetic so that an overlong text wraps instead of being undefined.
    uint32_t result = 0;
    for (char c : value) result = result * 10u + uint32_t(c - '0');
    return static_cast<int>(result);
}

}  // namespace game::core
