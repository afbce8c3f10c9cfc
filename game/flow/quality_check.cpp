/*
 * Measures the frame rate shortly after StartUpdate and lowers the stored quality if it falls
 * below kMinFps. Update drives the phases by elapsed unscaled time: a wait, a first stretch, and a
 * second one only if the first was too slow. Each lowering is written to the settings and applied
 * through the hook.
 */
#include "game/flow/quality_check.h"

#include "engine/core/core.h"
#include "engine/platform/screen.h"
#include "game/core/saving.h"
#include "game/flow/flow_hooks.h"

#include <algorithm>

namespace game::flow {

using engine::core::Time;
using engine::platform::Screen;
using game::core::Saving;

namespace {
constexpr double kFirstStart = 1.0, kFirstStop = 1.5, kSecondStop = 2.0;

// The rate of the stretch's median frame: one hitch (a texture upload, a pause in the driver)
// must not cost the player the picture for good.
float MedianFps(std::vector<float>& times) {
    if (times.empty()) return 0;
    // Only the middle element is needed, so a full sort is avoided, though the list is reordered.
    // Times 0.016, 0.016 and 0.2 give 62.5 fps, while their mean would give about 13.
    const auto mid = times.begin() + static_cast<std::ptrdiff_t>(times.size() / 2);
    std::nth_element(times.begin(), mid, times.end());
    return *mid > 0 ? 1.0f / *mid : 0;
}
}  // namespace

int StoredQuality() {
    const std::string v = Saving::getData(Saving::Player::settings, "qlty");
    // Anything other than "0" or "1", including a missing value, counts as level 2.
    return v == "0" ? 0 : v == "1" ? 1 : 2;
}

void QualityCheck::StartUpdate() {
    if (!Screen::hasDisplay) return;
    if (!Screen::shaderLevel3) {
        Lower(0);
        phase_ = Phase::Done;
        return;
    }
    phase_ = Phase::Waiting;
    elapsed_ = 0;
}

void QualityCheck::startUpdating() {
    measuring_ = true;
    frameTimes_.clear();
}

void QualityCheck::stopUpdating1() {
    measuring_ = false;
    fpsCount = MedianFps(frameTimes_);
    if (fpsCount >= kMinFps) {
        phase_ = Phase::Done;
        return;
    }
    Lower(1);
    // Clears the samples, so the second verdict rests only on frames drawn after the lowering.
    startUpdating();
}

void QualityCheck::stopUpdating2() {
    measuring_ = false;
    phase_ = Phase::Done;
    fpsCount = MedianFps(frameTimes_);
    if (fpsCount < kMinFps) Lower(0);
}

void QualityCheck::Lower(int atMost) {
    // The minimum keeps this from ever raising quality: a stored 0 with a limit of 1 stays 0.
    const int level = std::min(StoredQuality(), atMost);
    Saving::setData(Saving::Player::settings, "qlty", std::to_string(level));
    if (FlowHooks::applyQuality) FlowHooks::applyQuality();
}

void QualityCheck::Update() {
    if (phase_ == Phase::Off || phase_ == Phase::Done) return;
    if (measuring_) frameTimes_.push_back(Time::unscaledDeltaTime);
    elapsed_ += Time::unscaledDeltaTime;
    if (phase_ == Phase::Waiting && elapsed_ >= kFirstStart) {
        phase_ = Phase::First;
        startUpdating();
    } else if (phase_ == Phase::First && elapsed_ >= kFirstStop) {
        // The phase is set before the call because stopUpdating1 may replace it with Done; the
        // other order would undo that and carry on measuring.
        phase_ = Phase::Second;
        stopUpdating1();
    } else if (phase_ == Phase::Second && elapsed_ >= kSecondStop) {
        stopUpdating2();
    }
}

}  // namespace game::flow
