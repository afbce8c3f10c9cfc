#pragma once
// NumberFormat: the fixed text forms of numbers on screen and in records. Decimal point is
// always '.', whatever the device's locale.
#include <string>
#include <string_view>

namespace game::core {

struct NumberFormat {
    // Thousands grouped by single spaces from 1000 upwards: "1 234 567". Below 1000 plainly.
    static std::string UpdateNumber(int value);
    // At least two digits: 7 -> "07"; values above 9, and negative ones, plainly.
    static std::string GetDouble(int value);
    // Two decimals rounded half away from zero, then trailing zeros dropped: 2.50 -> "2.5",
    // 2.00 -> "2". The only form in which equipment values are stored. Values that are not
    // finite read as 0, magnitudes beyond kUpgradeLimit as that limit.
    static std::string GetUpgradeValue(float value);
    static constexpr double kUpgradeLimit = 1e15;
    // Reads a decimal with '.' as the point; 0 when the text is not a finite number.
    static float ParseFloat(std::string_view text);
};

}  // namespace game::core
