#pragma once
// The balance table: the game's tuning constants as one built-in record text, fifteen sections
// in the order of Saving::Static joined by '|'. Read-only; Saving loads it at start.
#include <string_view>

namespace game::core {

struct BalanceTable {
    static std::string_view Text();
};

}  // namespace game::core
