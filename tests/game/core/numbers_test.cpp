/*
 * Checks the conversions between numbers and text, and the price in gems for a waiting time. The
 * parsing and formatting functions need no setup, so they use plain tests. GemsTime takes its rate
 * from the balance table: prepareStaticData has to run before UpdateGemTime, and the price is then
 * worked out from that rate.
 */
#include "game/core/gems_time.h"
#include "game/core/int_parse.h"
#include "game/core/number_format.h"
#include "game/core/saving.h"
#include "tests/support/engine_test.h"

#include <limits>

using namespace game::core;

TEST(ParseFast, ReadsPlainDigits) {
    const std::pair<const char*, int> cases[] = {
        {"", 0}, {"0000", 0}, {"00", 0}, {"007", 7}, {"1234", 1234}, {"2147483647", 2147483647}};
    for (auto [text, value] : cases) EXPECT_EQ(intParse::ParseFast(text), value) << text;
}

TEST(ParseFast, OverflowWrapsInsteadOfBeingUndefined) {
    // 2147483648 is one above the largest int and wraps to the smallest; 4294967296 is 2^32 and
    // wraps to 0. The smallest int is written as a subtraction because its digits alone do not fit
    // an int.
    EXPECT_EQ(intParse::ParseFast("2147483648"), -2147483647 - 1);
    EXPECT_EQ(intParse::ParseFast("4294967296"), 0);
}

TEST(NumberFormat, UpdateNumberGroupsThousandsWithSpaces) {
    // Grouping starts at 1000 and applies to positive numbers; -1500 stays as it is.
    const std::pair<int, const char*> cases[] = {{0, "0"},
                                                 {999, "999"},
                                                 {-1500, "-1500"},
                                                 {1000, "1 000"},
                                                 {1234, "1 234"},
                                                 {12345, "12 345"},
                                                 {123456, "123 456"},
                                                 {999999, "999 999"},
                                                 {1000000, "1 000 000"},
                                                 {1234567890, "1 234 567 890"},
                                                 {2147483647, "2 147 483 647"}};
    for (auto [value, text] : cases) EXPECT_EQ(NumberFormat::UpdateNumber(value), text);
}

TEST(NumberFormat, GetDoubleGivesAtLeastTwoDigits) {
    // Two digits is a minimum and not a width to cut to, so 100 keeps all three.
    const std::pair<int, const char*> cases[] = {{0, "00"},  {7, "07"},  {9, "09"},
                                                 {10, "10"}, {12, "12"}, {100, "100"}};
    for (auto [value, text] : cases) EXPECT_EQ(NumberFormat::GetDouble(value), text);
}

TEST(NumberFormat, GetUpgradeValueDropsTrailingZeros) {
    // Rounds to two places, then drops zeros and a bare point: 10.1 goes from "10.10" to "10.1",
    // and 0.004 from "0.00" to "0". 0.125 is an exact tie and goes up to 0.13, where rounding to
    // even would give 0.12.
    const std::pair<float, const char*> cases[] = {
        {1.25f, "1.25"}, {1.5f, "1.5"},      {2.0f, "2"},      {10.1f, "10.1"},
        {0.0f, "0"},     {3.25f, "3.25"},    {54.9f, "54.9"},  {80.0f, "80"},
        {100.0f, "100"}, {0.125f, "0.13"},   {2.675f, "2.67"},  // the float lies just below 2.675
        {-1.5f, "-1.5"}, {17.333f, "17.33"}, {0.004f, "0"}};
    for (auto [value, text] : cases) EXPECT_EQ(NumberFormat::GetUpgradeValue(value), text) << value;
}

// Every float has a text: not-a-number and the infinities read as 0, huge ones as the limit.
TEST(NumberFormat, GetUpgradeValueIsDefinedForEveryInput) {
    const float inf = std::numeric_limits<float>::infinity();
    // Finite values are held within plus and minus 10^15, so the largest float gives a 1 with
    // fifteen zeros.
    const std::pair<float, const char*> cases[] = {
        {std::numeric_limits<float>::quiet_NaN(), "0"},
        {inf, "0"},
        {-inf, "0"},
        {std::numeric_limits<float>::max(), "1000000000000000"},
        {-std::numeric_limits<float>::max(), "-1000000000000000"},
        {1e30f, "1000000000000000"},
        {std::numeric_limits<float>::denorm_min(), "0"}};
    for (auto [value, text] : cases) EXPECT_EQ(NumberFormat::GetUpgradeValue(value), text) << value;
}

TEST(NumberFormat, NegativeNumbersArePlain) {
    EXPECT_EQ(NumberFormat::GetDouble(-5), "-5");
    // The smallest int has no positive counterpart, so code that negates it first would overflow.
    EXPECT_EQ(NumberFormat::GetDouble(-2147483647 - 1), "-2147483648");
    EXPECT_EQ(NumberFormat::UpdateNumber(-2147483647 - 1), "-2147483648");
}

TEST(NumberFormat, ParseFloatUsesThePointWhateverTheLocale) {
    // -1e39 fits a double but not a float, whose limit is about 3.4e38. It must read as 0, not as
    // minus infinity.
    for (const char* notFinite : {"nan", "inf", "-infinity", "1e400", "-1e39"})
        EXPECT_EQ(NumberFormat::ParseFloat(notFinite), 0.0f) << notFinite;
    EXPECT_FLOAT_EQ(NumberFormat::ParseFloat("57.2"), 57.2f);
    EXPECT_FLOAT_EQ(NumberFormat::ParseFloat("3"), 3.0f);
    EXPECT_FLOAT_EQ(NumberFormat::ParseFloat("-0.5"), -0.5f);
    EXPECT_FLOAT_EQ(NumberFormat::ParseFloat("x"), 0.0f);
}

class GemsTimeTest : public testing_support::EngineTest {};

TEST_F(GemsTimeTest, OneGemPerStartedBlockOfWaiting) {
    Saving::prepareStaticData();
    GemsTime::UpdateGemTime();
    EXPECT_EQ(GemsTime::gemTime(), 900);
    // The price is the time divided by 900, rounded up, and at least 1: 900 gives 1, 901 gives 2,
    // 10800 gives 12. The largest int gives 2386092.94, so 2386093; adding 899 before dividing
    // would overflow there.
    const std::pair<int, int> cases[] = {{0, 1},
                                         {1, 1},
                                         {900, 1},
                                         {901, 2},
                                         {1800, 2},
                                         {1801, 3},
                                         {10800, 12},
                                         {-5, 1},
                                         {-2147483647 - 1, 1},
                                         {2147483647, 2386093}};
    for (auto [seconds, gems] : cases) EXPECT_EQ(GemsTime::GetGemsPrice(seconds), gems) << seconds;
}

TEST_F(GemsTimeTest, WithoutTheBalanceTableTheRateStaysUsable) {
    engine::core::LogCapture log;
    GemsTime::UpdateGemTime();  // nothing loaded: the rate must not become 0
    // The rate is a divisor, so 900 stays in force when the table has no value, and the log names
    // the key.
    EXPECT_EQ(GemsTime::gemTime(), 900);
    EXPECT_EQ(GemsTime::GetGemsPrice(901), 2);
    EXPECT_TRUE(log.Contains("gemTime"));
}
