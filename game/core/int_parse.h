#pragma once
// intParse: the integer reader of every record value. No checks by design: callers pass plain
// decimal digits, as records hold them. Overflow wraps around like 32-bit arithmetic.
#include <string_view>

namespace game::core {

struct intParse {
    static int ParseFast(std::string_view value);
};

}  // namespace game::core
