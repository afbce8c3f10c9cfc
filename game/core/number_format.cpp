/*
 * Builds number texts from integer digits and reads them with from_chars, so the locale plays no
 * part in either direction.
 */
#include "game/core/number_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace game::core {

std::string NumberFormat::UpdateNumber(int value) {
    std::string plain = std::to_string(value);
    if (value < 1000) return plain;
    std::string out;
    for (size_t i = 0; i < plain.size(); ++i) {
        // A space goes in where a multiple of three digits remains: in "1234567" before indexes 1
        // and 4.
        if (i > 0 && (plain.size() - i) % 3 == 0) out += ' ';
        out += plain[i];
    }
    return out;
}

std::string NumberFormat::GetDouble(int value) {
    return value >= 0 && value <= 9 ? "0" + std::to_string(value) : std::to_string(value);
}

std::string NumberFormat::GetUpgradeValue(float value) {
    // A float times 100 is exact in double (24 + 7 bits), so the rounding sees the float's true
    // value and ties go away from zero.
    const double bounded =
        std::isfinite(value) ? std::clamp<double>(value, -kUpgradeLimit, kUpgradeLimit) : 0.0;
    // 1.125 becomes 112.5, then 113, and ends as "1.13".
    const long long hundredths = std::llround(bounded * 100.0);
    const unsigned long long whole = hundredths < 0 ? 0ull - hundredths : hundredths;
    std::string text = hundredths < 0 ? "-" : "";
    text += std::to_string(whole / 100) + '.';
    text += char('0' + whole % 100 / 10);
    text += char('0' + whole % 10);
    if (text.back() == '0') text.pop_back();
    // A second zero takes the point with it: "2.00" is "2.0" by now and becomes "2".
    if (text.back() == '0') text.resize(text.size() - 2);
    return text;
}

float NumberFormat::ParseFloat(std::string_view text) {
    float value = 0;
    const char* begin = text.data();
    // from_chars does not accept a leading '+'.
    if (!text.empty() && text.front() == '+') ++begin;
    auto [end, error] = std::from_chars(begin, text.data() + text.size(), value);
    // from_chars also reads "inf" and "nan", hence the finiteness test.
    return error == std::errc() && std::isfinite(value) ? value : 0.0f;
}

}  // namespace game::core
