/*
 * Runs the endless track: Awake collects the sections and obstacle groups, an EndlessTeleport
 * volume calls Teleport when the sledge enters it, and Teleport draws the next section, moves the
 * player there and restarts the distance count. pathID indexes both startPath and progressPath, so
 * the two lists must keep one entry per section in the same order. teleportCount decides when
 * another obstacle group appears.
 */
#include "game/level/endless_mode.h"

#include "engine/core/core.h"
#include "game/audio/sound_ids.h"
#include "game/core/need.h"
#include "game/level/ingame_flow.h"
#include "game/level/player_progress.h"
#include "game/level/restore_manager.h"
#include "game/player/camera_manager.h"
#include "game/player/fx.h"
#include "game/player/player_flow.h"

namespace game::level {

using namespace engine::core;
using player::PlayerFlow;

namespace {
OnReset g_reset([] {
    EndlessMode::Instance = nullptr;
    EndlessMode::pathID = 0;
});

constexpr double kResumeDelay = 0.1;  // before the distance counts again
}  // namespace

void EndlessMode::Awake() {
    Instance = this;
    for (int i = 0; i < transform().childCount(); ++i) {
        GameObject& child = transform().GetChild(i)->gameObject();
        if (child.name() == "HiddenPart") hidden_parts.push_back(&child);
        if (child.name() != "Section") continue;
        GameObject* start = child.FindChild("StartPath");
        GameObject* path = child.FindChild("Path");
        // Both lists grow for each Section, even one without a StartPath (its own transform
        // serves) or a Path (its point list stays empty); a skipped entry would shift the later
        // indices.
        startPath.push_back(start ? &start->transform() : &child.transform());
        ProgressPath& section = progressPath.emplace_back();
        if (path)
            for (int p = 0; p < path->transform().childCount(); ++p)
                section.path_id.push_back(path->transform().GetChild(p)->position());
    }
    // A mismatch is only logged: the code below works with the real sizes of the lists.
    if (static_cast<int>(startPath.size()) != kSections ||
        static_cast<int>(hidden_parts.size()) != kHiddenParts)
        log::Error("Endless track: {} sections and {} extra groups (expected {} and {})",
                   startPath.size(), hidden_parts.size(), kSections, kHiddenParts);
    pathID = 0;
}

void EndlessMode::OnDestroy() {
    // Another instance may already have taken the place, and it must stay registered.
    if (Instance == this) Instance = nullptr;
}

std::vector<glm::vec3> EndlessMode::GetProgressPath() const {
    if (pathID < 0 || pathID >= static_cast<int>(progressPath.size())) return {};
    return progressPath[pathID].path_id;
}

glm::vec3 EndlessMode::GetStartPath() const {
    if (pathID < 0 || pathID >= static_cast<int>(startPath.size())) return glm::vec3(0);
    return startPath[pathID]->position();
}

void EndlessMode::DrawNextSection() {
    const int sections = static_cast<int>(startPath.size());
    if (sections <= 4) {  // too few to keep the last three out: take the next one
        newPathID = sections > 0 ? (pathID + 1) % sections : 0;
    } else {
        // Teleport has set prevPathID to pathID, so at most three different sections are barred;
        // with five or more, at least two stay free and the loop can end.
        do {
            newPathID = Random::Range(0, sections);
        } while (newPathID == pathID || newPathID == prevPathID || newPathID == prevPathID2 ||
                 newPathID == prevPathID3);
    }
    // prevPathID equals pathID here, so prevPathID2 becomes the section being left and prevPathID3
    // the one before it. After riding 0, 5, 3 the current section is 3, these two hold 5 and 0,
    // and the next draw avoids all three.
    prevPathID3 = prevPathID2;
    prevPathID2 = prevPathID;
    prevPathID = pathID;
    pathID = newPathID;
}

void EndlessMode::Teleport() {
    ++teleportCount;
    prevPathID = pathID;
    DrawNextSection();
    player::fx::PlayItemSound(audio::ItemSound::kTeleport);
    PlayerProgress* progress = PlayerProgress::Instance;
    // Counting stops before the sledge is moved and begins again only after the delay, with
    // Prepare run at the new place in between.
    if (progress) progress->Stop();
    if (PlayerFlow::Instance && pathID < static_cast<int>(startPath.size()))
        PlayerFlow::Instance->TeleportPlayer(*startPath[pathID]);
    if (auto* cam = core::Need<player::CameraManager>()) cam->SetTeleport();
    if (progress) progress->Prepare();
    RestoreManager::Restore();
    Invoke("ResumeDistance", kResumeDelay, [] {
        if (auto* progress = core::Need<PlayerProgress>()) progress->Begin();
    });
    // Jump 2 switches on group 0 and jump 10 group 4; from jump 12 on the index would pass the
    // five groups, so nothing more is added.
    if (teleportCount % 2 == 0 && teleportCount / 2 <= static_cast<int>(hidden_parts.size()))
        hidden_parts[teleportCount / 2 - 1]->SetActive(true);
    log::Info("Teleport {} to section {} at {:.1f} s", teleportCount, pathID, Time::time);
}

void EndlessMode::Reset() {
    pathID = 0;
    teleportCount = 0;
    HideParts();
}

void EndlessMode::HideParts() {
    for (GameObject* part : hidden_parts) part->SetActive(false);
}

void EndlessTeleport::OnTriggerEnter(engine::physics::Collider& other) {
    // The sledge's several colliders enter together: one jump per arrival.
    if (!IsPlayer(other) || IngameFlow::isFinished || !EndlessMode::Instance) return;
    // Entries at 12.00 s and 12.02 s make one jump. The time is kept per volume, and its far
    // negative start lets the first entry through.
    if (Time::time - lastJump_ < 0.5) return;
    lastJump_ = Time::time;
    EndlessMode::Instance->Teleport();
}

}  // namespace game::level
