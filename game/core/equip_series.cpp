/*
 * Walks the series from its first level, because each step depends on what the earlier ones took;
 * only the result is rounded.
 */
#include "game/core/equip_series.h"

#include "game/core/number_format.h"

namespace game::core {

float EquipSeries::Step(float budget, float mul, int level) {
    float rest = budget;
    float share = 1.0f;
    float step = 0;
    for (int i = 0; i <= level; ++i) {
        step = rest / (mul * share);
        rest -= step;
        share -= 0.045f;
    }
    return NumberFormat::ParseFloat(NumberFormat::GetUpgradeValue(step));
}

}  // namespace game::core
