#pragma once
// The growth series of the equipment values: an upgrade level's change of a value is a share of
// what is left of the detail's budget, the share shrinking level by level. Every step is rounded
// to an upgrade value (two decimals), as the record stores it.
namespace game::core {

struct EquipSeries {
    // The rounded change of the upgrade from level to level + 1 of a value whose whole budget is
    // `budget`, the budget divided by `mul` at the first level.
    static float Step(float budget, float mul, int level);
};

}  // namespace game::core
