#pragma once
// GemsTime: what skipping a wait costs. One gem buys gemTime seconds (balance table
// staticValues.gemTime); every started block of gemTime seconds costs one gem.
namespace game::core {

struct GemsTime {
    // Reloads gemTime from the balance table. A value that is not a positive number is refused
    // (logged) and the previous rate kept, so a price never divides by zero.
    static void UpdateGemTime();
    static int GetGemsPrice(int total_seconds);  // a wait of 0 s or less costs one gem
    static int gemTime();
};

}  // namespace game::core
