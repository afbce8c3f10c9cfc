// Breakables on the test hill: the sledge shatters them and is hurt unless protected, a bomb's
// blast shatters them and never hurts, the shatter pool runs out at nine, and blockers leave
// every mode but the plain one.
#include "engine/core/log.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "game/abilities/triggered_abilities.h"
#include "game/track/break_script.h"
#include "game/track/items.h"
#include "game/track/obj_break_manager.h"
#include "tests/game/track/track_fixture.h"

namespace track_test {
namespace {

using engine::render::MeshRenderer;
using game::track::BreakPieces;
using game::track::BreakScript;
using game::track::ItemBoom;
using game::track::ObjBreakManager;

using Breakables = TrackTest;

// Speed and the shield are two separate flags, and either one saves the life. The fence breaks and
// is counted in all three cases.
TEST_F(Breakables, TheSledgeShattersAFenceAndLosesALifeUnlessProtected) {
    // Close to the start the sledge is slow; 40 m down it rides above the protection speed.
    struct Case {
        const char* name;
        float fenceZ;
        bool shielded, speedProtected;
        int livesLost;
    };
    const Case cases[] = {{"unprotected", 12, false, false, 1},
                          {"speed-protected", 40, false, true, 0},
                          {"shielded", 12, true, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case expects a break count of exactly 1, so the counts of the case before must be
        // gone.
        Restart();
        LoadTrack({{ObjectKind::Breakable, c.fenceZ, 0, "fence"}});
        const int lives = LivesManager::lives;
        game::abilities::PlayerAbil4::isProtected = c.shielded;
        // Stops 1.5 m short, at 10.5 for the fence at 12, so that the speed protection is read
        // before the hit can change anything. The second ride, to 13, goes through the fence.
        RideTo(c.fenceZ - 1.5f);
        EXPECT_EQ(PlayerFlow::isProtected, c.speedProtected);
        RideTo(c.fenceZ + 1);
        EXPECT_TRUE(First<BreakScript>()->IsBroken());
        EXPECT_EQ(PlayerStat::breakObjects, 1);
        EXPECT_EQ(LivesManager::lives, lives - c.livesLost);
        EXPECT_FALSE(PlayerFlow::isPlayerBreak) << "the run goes on";
        RunFor(1);
        EXPECT_GT(Pos().z, c.fenceZ + 2) << "no rewind after a hit";
    }
}

TEST_F(Breakables, ARocketShattersAFenceThatCountsAsTheSledgesWouldAndCostsNoLife) {
    // The fence stands far down the hill, out of the sledge's reach during these two steps, so
    // only the rocket can break it.
    LoadTrack({{ObjectKind::Breakable, 120, 0, "fence"}});
    const int lives = LivesManager::lives;
    BreakScript* fence = First<BreakScript>();
    GameObject* rocket = Toucher("Untagged", 0.3f, false);
    MoveTo(rocket, fence->transform().position() + glm::vec3(0, 0.7f, 0));
    Step(2);
    EXPECT_TRUE(fence->IsBroken());
    EXPECT_EQ(PlayerStat::breakObjects, 1);
    EXPECT_EQ(game::track::TrackStats::breaks, 1);
    EXPECT_EQ(LivesManager::lives, lives) << "no hit without the sledge";
}

TEST_F(Breakables, ABombsBlastShattersBreakablesAndNeverHurtsThePlayer) {
    // The barrel stands 2 m further on and 2 m to the side of the bomb, so the sledge takes the
    // bomb on its line while the barrel is left for the blast to reach.
    LoadTrack({{ObjectKind::Bomb, 30}, {ObjectKind::Breakable, 32, 2.0f, "barrel"}});
    const int lives = LivesManager::lives;
    RideTo(31);
    ItemBoom* bomb = First<ItemBoom>();
    ASSERT_TRUE(bomb->IsTaken());
    RunFor(1);
    EXPECT_TRUE(First<BreakScript>()->IsBroken());
    EXPECT_EQ(LivesManager::lives, lives);
    EXPECT_FALSE(bomb->isBoom) << "the blast has grown to its end";
    // The blast's collider must go off with it, or it would keep touching things after the blast
    // is over.
    EXPECT_FALSE(bomb->col_boom->enabled());
}

// A broken object flies apart in its own pieces: solid chunks that together fill the space it
// stood in, each drawn flat-shaded with the object's material and in the object's own colours,
// tumbling down and gone once the holder is free again; the puff with them is snow, not the
// object's colour.
TEST_F(Breakables, AShatteredObjectThrowsItsOwnHardEdgedPiecesAndAPuffOfSnow) {
    for (const char* model : {"fence", "barrel", "box", "rock", "tree"}) {
        SCOPED_TRACE(model);
        Restart();
        LoadTrack({{ObjectKind::Breakable, 200, 0, model}});
        BreakScript* object = First<BreakScript>();
        auto* look = object->mesh->GetComponent<engine::render::MeshRenderer>();
        ASSERT_NE(look, nullptr);
        const engine::render::Mesh& whole = *look->mesh;
        object->Break();
        // After a restart, the first break uses the first holder, so index 0 is where this
        // object's pieces and its puff are found.
        Transform* holder = ObjBreakManager::Instance->collectionTransform[0];
        auto* pieces = holder->gameObject().GetComponent<BreakPieces>();
        ASSERT_NE(pieces, nullptr);
        EXPECT_GT(pieces->flying(), 1) << "it breaks into several pieces";
        // The limits start inverted, so the first point measured replaces both of them.
        glm::vec3 lo(1e9f), hi(-1e9f);
        std::vector<MeshRenderer*> flying;
        for (auto* piece : holder->gameObject().GetComponentsInChildren<MeshRenderer>(true)) {
            // The search also returns inactive pieces. They are no part of this break and would
            // distort the measured box.
            if (!piece->gameObject().activeSelf()) continue;
            flying.push_back(piece);
            EXPECT_EQ(piece->material, look->material);
            const auto& m = *piece->mesh;
            // Three indices make a triangle. The same normal at all three corners means flat
            // shading, while smoothed normals would differ from corner to corner.
            for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
                const auto& n = m.normals;
                EXPECT_EQ(n[m.indices[t]], n[m.indices[t + 1]]) << "hard-edged";
                EXPECT_EQ(n[m.indices[t]], n[m.indices[t + 2]]) << "hard-edged";
            }
            for (const glm::vec4& c : m.colors)
                EXPECT_NE(std::find(whole.colors.begin(), whole.colors.end(), c),
                          whole.colors.end())
                    << "a colour the object does not have";
            for (const glm::vec3& p : m.positions) {
                // Each point goes from the piece's space to the world and then into the object's
                // own space, the one its mesh bounds are given in. No time has run since the
                // break, so the pieces still stand where the object stood.
                const glm::vec3 local = object->mesh->transform().InverseTransformPoint(
                    piece->transform().TransformPoint(p));
                lo = glm::min(lo, local);
                hi = glm::max(hi, local);
            }
        }
        // The box around all pieces must equal the box of the whole mesh on each axis. A missing
        // outer piece would shrink it.
        for (int a = 0; a < 3; ++a) {
            EXPECT_NEAR(lo[a], whole.bounds().min[a], 1e-3f) << "axis " << a;
            EXPECT_NEAR(hi[a], whole.bounds().max[a], 1e-3f) << "axis " << a;
        }
        const engine::render::ParticleSystem* puff = ObjBreakManager::Instance->particles[0][0];
        // Both ends of the start colour range are checked by their darkest channel, so a tint such
        // as (0.8, 0.9, 1) fails on its red.
        for (const glm::vec4& c : {puff->startColor.a, puff->startColor.b})
            EXPECT_GT(std::min({c.r, c.g, c.b}), 0.85f);

        std::vector<glm::vec3> startAt;
        // Positions are copied before time runs, because the same piece objects are moved in
        // flight.
        for (auto* piece : flying) startAt.push_back(piece->transform().position());
        RunFor(0.5);
        for (size_t i = 0; i < flying.size(); ++i)
            EXPECT_GT(glm::distance(flying[i]->transform().position(), startAt[i]), 0.3f)
                << "every piece flies";
        // With the half second above, more than a full lifetime has now passed since the break.
        RunFor(BreakPieces::kLifetime);
        EXPECT_EQ(pieces->flying(), 0);
        EXPECT_FALSE(puff->isPlaying()) << "the holder is free for the next break";
    }
}

TEST_F(Breakables, PastNineAtOnceThereAreNoPiecesButEachBreaksCountsAndTheLogSaysItOnce) {
    std::vector<Placed> fences;
    // Twelve boxes stand side by side from -24 to 20 m, 4 m apart: three more than the nine
    // holders can serve.
    for (int i = 0; i < 12; ++i)
        fences.push_back({ObjectKind::Breakable, 200, -24.0f + 4 * i, "box"});
    LoadTrack(fences);
    auto all = FindAll<BreakScript>();
    ASSERT_EQ(all.size(), 12u);
    engine::core::LogCapture log;
    // All break without a step in between, so no holder can become free and be used twice.
    for (BreakScript* b : all) b->Break();
    int playing = 0;
    for (auto& holder : ObjBreakManager::Instance->particles)
        if (!holder.empty() && holder[0]->isPlaying()) ++playing;
    EXPECT_EQ(playing, 9);
    EXPECT_EQ(PlayerStat::breakObjects, 12);
    int warnings = 0;
    // Only entries that begin with the text count. Three breaks go without pieces, yet they must
    // leave a single warning.
    for (const auto& e : log.Entries()) warnings += e.text.find("NO PARTICLES!!!!") == 0 ? 1 : 0;
    EXPECT_EQ(warnings, 1);
    for (BreakScript* b : all) EXPECT_FALSE(b->mesh->activeSelf());
}

TEST_F(Breakables, ARestartMakesABrokenObjectWholeAgain) {
    // A campfire's flames go out when it is broken and burn again after the restart.
    for (const char* model : {"rock", "campfire"}) {
        SCOPED_TRACE(model);
        Restart();
        LoadTrack({{ObjectKind::Breakable, 200, 0, model}});
        BreakScript* rock = First<BreakScript>();
        const bool burns = std::string(model) == "campfire";
        // Asserted rather than expected, because the campfire's particle is used through its
        // pointer below.
        ASSERT_EQ(rock->particle != nullptr, burns);
        rock->Break();
        if (burns) {
            EXPECT_FALSE(rock->particle->isEmitting());
        }
        game::level::RestoreManager::Restore();
        EXPECT_FALSE(rock->IsBroken());
        EXPECT_TRUE(rock->mesh->activeSelf());
        // The colliders must return with the look, or the sledge would pass through an object that
        // seems whole.
        for (auto* c : rock->colliders) EXPECT_TRUE(c->enabled());
        if (burns) {
            EXPECT_TRUE(rock->particle->isEmitting());
        }
    }
}

TEST_F(Breakables, BlockersAreGoneInEveryModeButThePlainOne) {
    for (int mode = 0; mode < 4; ++mode) {
        SCOPED_TRACE(mode);
        Restart();
        // The mode is the first character, giving "01" to "31", and is set before loading so that
        // it already applies when the track's objects are made.
        SetRun("01000", std::to_string(mode) + "1");
        LoadTrack({{ObjectKind::Blocker, 200, 0, "barrier"}});
        GameObject* blocker = GameObject::Find("BlockObj");
        EXPECT_EQ(blocker != nullptr, mode == 0);
    }
}

}  // namespace
}  // namespace track_test
