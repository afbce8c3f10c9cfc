#include "game/core/gems_time.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "game/core/int_parse.h"
#include "game/core/saving.h"

namespace game::core {

namespace {

// The balance table's own value, so prices are right even before the first reload.
constexpr int kDefaultGemTime = 900;
int g_gemTime = kDefaultGemTime;

}  // namespace

void GemsTime::UpdateGemTime() {
    static const bool registered = [] {
        engine::core::Engine::OnReset([] { g_gemTime = kDefaultGemTime; });
        return true;
    }();
    (void)registered;
    const std::string text = Saving::getData(Saving::Static::staticValues, "gemTime");
    const int value = intParse::ParseFast(text);
    if (value <= 0) {
        engine::core::log::Error("GemsTime: gemTime \"{}\" is not a positive number; keeping {}",
                                 text, g_gemTime);
        return;
    }
    g_gemTime = value;
}

int GemsTime::GetGemsPrice(int total_seconds) {
    if (total_seconds <= 0) return 1;  // as a wait of 0 s; also keeps total_seconds - 1 in range
    return (total_seconds - 1) / g_gemTime + 1;
}

int GemsTime::gemTime() {
    return g_gemTime;
}

}  // namespace game::core
