/*
 * Turns the player's position into a distance along a list of path points and feeds it to the bar
 * or, in a cup, to the distance text. Prepare or PreparePath has to fill the path first; Begin
 * then enables the per-step FixedUpdate, and Stop disables it and books the section covered. They
 * all measure through CalculatePosition, which keeps its place in the path between calls, so a
 * measure from the start point needs isNewPos set beforehand.
 */
#include "game/level/player_progress.h"

#include "engine/core/core.h"
#include "game/core/need.h"
#include "game/core/number_format.h"
#include "game/level/endless_mode.h"
#include "game/level/game_info.h"
#include "game/level/game_results.h"
#include "game/level/ingame_flow.h"
#include "game/level/level_ui.h"
#include "game/player/player_flow.h"

namespace game::level {

using namespace engine::core;
using player::PlayerFlow;

namespace {
OnReset g_reset([] {
    PlayerProgress::Instance = nullptr;
    ProgressBar::Reset();
});
}  // namespace

glm::vec3 CheckProgress::ThisVector() const {
    return transform().position();
}

void ProgressBar::Reset() {
    maxValue = value = check1 = check2 = 0;
    checkIcons = barShown = textShown = false;
    text.clear();
}

void ProgressBar::Prepare(float max, float c1, float c2) {
    text.clear();
    textShown = false;
    barShown = true;
    maxValue = max;
    check1 = c1;
    check2 = c2;
    // With fewer than three markers PreparePath passes 0 here, which keeps the checkpoint icons
    // off.
    checkIcons = c1 >= 1;
    LevelUI::UpdateProgressBar();
}

void ProgressBar::UpdateBar(float v) {
    value = v;
    LevelUI::UpdateProgressBar();
}

void ProgressBar::PrepareCup() {
    textShown = true;
    barShown = false;
    LevelUI::UpdateProgressBar();
}

void ProgressBar::UpdateCup(int v) {
    text = core::NumberFormat::UpdateNumber(v) + "m";
    LevelUI::UpdateProgressBar();
}

void PlayerProgress::Awake() {
    Instance = this;
    SetEnabled(false);  // the per-step update runs from Begin to Stop
}

void PlayerProgress::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

// Walks the path until the summed segment lengths reach the target's distance. With points at 0,
// 10 and 20 on a line and a target at 13, the first pass has 10 < 13 and goes on; the second gets
// 10 + 3 = 13 against a sum of 20 and stops. Later calls measure from the last point passed and
// walk on only when the result exceeds that sum.
float PlayerProgress::CalculatePosition(const glm::vec3& target) {
    float d;
    if (isNewPos) {
        checkID = startID;
        distance = 1;
        distance_prev = 0;
        buff_distance = 0;
        buff_distance_prev = 0;
        isNewPos = false;
        d = 1;
    } else if (checkID <= 0) {
        d = distance;
    } else {
        const float m = glm::distance(positions[checkID - 1], target) + buff_distance_prev;
        distance = m;
        // A drop is held back for one call: after 13, a target at 12 still gives 13, and the next
        // call walks afresh from startID.
        if (m < distance_prev) {
            distance = distance_prev;
            isNewPos = true;
            d = distance_prev;
        } else {
            distance_prev = m;
            d = m;
        }
    }
    if (d <= buff_distance) return d;
    do {
        distance_prev = d;
        distance = glm::distance(positions[checkID], target) + buff_distance;
        buff_distance_prev = buff_distance;
        // No segment is left to walk, so the result is 0 rather than a distance. isPrepare keeps
        // measurements made during preparation from reporting that the player left the track.
        if (checkID + 1 >= static_cast<int>(positions.size())) {
            if (!isPrepare && IngameFlow::Instance) IngameFlow::Instance->OnOutOfTrack();
            return 0;
        }
        buff_distance += glm::distance(positions[checkID], positions[checkID + 1]);
        ++checkID;
        d = distance;
    } while (buff_distance < d);
    // The next call compares with what this one returned, so a fall back right after passing a
    // path point shows this value again instead of a lower one.
    distance_prev = d;
    return d;
}

void PlayerProgress::PreparePath(std::vector<glm::vec3> path, std::vector<glm::vec3> markers,
                                 const glm::vec3& finish) {
    isPrepare = true;
    positions = std::move(path);
    checkPositions = std::move(markers);
    isNewPos = true;
    if (positions.size() < 2 || checkPositions.empty()) {
        log::Error("Track progress: the level has {} path points and {} markers", positions.size(),
                   checkPositions.size());
        return;
    }
    CalculatePosition(checkPositions[0]);
    // The path point ending the start marker's segment becomes the start itself. With points 0,
    // 10, 20 and 30 and a marker at 13, checkID is 2, so 20 is replaced by 13 and distances count
    // from there.
    startID = checkID;
    positions[startID] = checkPositions[0];
    isNewPos = true;
    auto measure = [&](const glm::vec3& p) {
        const float d = CalculatePosition(p);  // starts over at the start point
        isNewPos = true;
        return d;
    };
    check1_distance = check2_distance = 0;
    if (checkPositions.size() >= 3) {
        check1_distance = measure(checkPositions[1]);
        check2_distance = measure(checkPositions[2]);
    }
    finish_distance = measure(finish);
    ProgressBar::Prepare(finish_distance, check1_distance, check2_distance);
    Invoke("EndPrepare", 1, [this] { isPrepare = false; });
}

void PlayerProgress::Prepare() {
    if (GameInfo::IsCup() && EndlessMode::Instance) {
        isPrepare = true;
        positions = EndlessMode::Instance->GetProgressPath();
        const glm::vec3 start = EndlessMode::Instance->GetStartPath();
        isNewPos = true;
        if (positions.empty()) return;
        CalculatePosition(start);
        startID = 0;
        positions[0] = start;
        isNewPos = true;
        ProgressBar::PrepareCup();
        Invoke("EndPrepare", 1, [this] { isPrepare = false; });
        return;
    }
    std::vector<glm::vec3> path;
    // The path takes the points in the order the scene yields them; nothing sorts them by
    // position, so that order has to follow the track.
    for (GameObject* root : SceneManager::GetActiveScene().GetRootGameObjects())
        for (CheckProgress* c : root->GetComponentsInChildren<CheckProgress>())
            path.push_back(c->ThisVector());
    PreparePath(
        std::move(path),
        IngameFlow::Instance ? IngameFlow::Instance->GetCheckPos() : std::vector<glm::vec3>{},
        Finish::finishPos());
}

void PlayerProgress::Begin() {
    isNewPos = true;
    measuring = true;
    SetEnabled(true);
    LevelUI::ShowProgressBar(true);
    // Only a section that follows a booked Stop gets a new BeginDist; the first one counts from
    // the initial 0.
    if (isDistSaved && PlayerFlow::PlayerTransform) {
        isDistSaved = false;
        BeginDist = static_cast<int>(CalculatePosition(PlayerFlow::PlayerTransform->position()));
    }
}

void PlayerProgress::Stop() {
    measuring = false;
    SetEnabled(false);
    LevelUI::ShowProgressBar(false);
    // A second Stop without a Begin in between must not book the same section twice.
    if (isDistSaved || !PlayerFlow::PlayerTransform || positions.size() < 2) return;
    isDistSaved = true;
    StopDist = static_cast<int>(CalculatePosition(PlayerFlow::PlayerTransform->position()));
    // Only forward progress counts: from 40 to 100 books 60, and a stop at or before BeginDist
    // books nothing.
    if (BeginDist < StopDist) {
        SaveDist = StopDist - BeginDist;
        PlayerStat::DistCount(SaveDist);
        if (GameInfo::IsCup()) TotalDist += SaveDist;
    }
}

float PlayerProgress::RunDistance() const {
    if (!GameInfo::IsCup()) return distance_prev;
    // UpdateDist follows the ride step by step while TotalDist grows only at Stop, so the larger
    // one is current.
    return static_cast<float>(std::max(UpdateDist, TotalDist));
}

void PlayerProgress::Reset() {
    PrevDistIndex = TotalDist = UpdateDist = 0;
}

void PlayerProgress::FixedUpdate() {
    if (!PlayerFlow::PlayerTransform || positions.size() < 2) return;
    const float p = CalculatePosition(PlayerFlow::PlayerTransform->position());
    if (!GameInfo::IsCup()) {
        ProgressBar::UpdateBar(p);
        return;
    }
    current_distance = p - BeginDist;
    const int t = TotalDist + static_cast<int>(p - BeginDist);
    // The text and the speed react only to a new furthest distance, so falling back changes
    // neither.
    if (t <= UpdateDist) return;
    UpdateDist = t;
    ProgressBar::UpdateCup(t);
    DistIndex = t / 5;
    // Each new block of 5 raises the normal speed by 1 until it reaches 320. A step from 9 to 15
    // moves the index from 1 to 3 but still adds only 1.
    if (DistIndex > PrevDistIndex) {
        if (auto* f = core::Need<PlayerFlow>()) {
            if (f->speed_normal < 320) f->speed_normal += 1;
            f->speed = f->speed_normal;
        }
        PrevDistIndex = DistIndex;
    }
}

}  // namespace game::level
