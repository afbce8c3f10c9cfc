/*
 * Turns a checked level definition into positioned poses for everything in the scene. LayOut is
 * the entry: it sets the parts side by side along x, lays each through LayPart, then adds the
 * endless groups on the finished parts. Single objects go through Lay, which gets its position
 * from PoseAt. One random generator, seeded from the level's seed, is passed by reference through
 * all of it, so the order of the draws is part of the result: an added, removed or moved draw
 * changes what is laid after it.
 */
#include "content/levels/level_layout.h"

#include "content/levels/set_pieces.h"

#include <algorithm>
#include <cmath>

namespace content::levels {
namespace {

bool OnTrack(ObjectKind kind) {
    return !OffTrack(kind);
}

}  // namespace

// Samples the track centre at s, moves x metres along the frame's right vector, then adds the
// ground's height at that offset, so the point sits on the bank or side terrain as well as on the
// track.
Pose PoseAt(const TrackPath& path, float s, float x) {
    TrackFrame f = path.FrameAt(s);
    glm::vec3 p = f.position + f.right * x + glm::vec3(0, GroundHeightAt(f.halfWidth, x), 0);
    return {p, f.yaw, f.pitch, f.halfWidth};
}

// Metres before the object at which its trigger lies. Zero means that Lay gives the kind no
// trigger at all.
float TriggerLead(ObjectKind kind) {
    switch (kind) {
        case ObjectKind::Heart:
            return 30;
        case ObjectKind::IceTrap:
            return 18;
        case ObjectKind::Rolling:
            return 28;
        case ObjectKind::Vehicle:
            return 45;
        case ObjectKind::Car:
            return 40;
        case ObjectKind::Animal:
            return 15;
        case ObjectKind::Spectator:
            return 10;
        case ObjectKind::Gate:
            return 10;
        default:
            return 0;
    }
}

// The side is read from the sign of x, and x = 0 counts as the right. A trigger lies on the centre
// line, whatever the object's own offset.
LaidObject Lay(const TrackPath& path, const Placement& pl, float s, float x) {
    LaidObject o{pl.kind, pl.model, PoseAt(path, s, x), pl.restoreCount, std::nullopt};
    if (pl.kind == ObjectKind::Rolling || pl.kind == ObjectKind::Vehicle)
        o.pose.yaw += x < 0 ? 90 : -90;  // they cross the track from their side
    // Facing the track: spectators and a windmill's sails.
    if (pl.kind == ObjectKind::Spectator || pl.kind == ObjectKind::Windmill)
        o.pose.yaw += x < 0 ? 90 : -90;
    if (float lead = TriggerLead(pl.kind); lead > 0) o.trigger = PoseAt(path, s - lead, 0);
    // Path points are relative to s along the track, but their lateral offset counts from the
    // centre, not from x. Clamping keeps them within the part.
    for (const auto& [along, px] : pl.path)
        o.path.push_back(PoseAt(path, std::clamp(s + along, 0.0f, path.length()), px).position);
    // A moving object begins at its path's first point, which replaces the position taken from s
    // and x; its yaw stays.
    if (!o.path.empty()) o.pose.position = o.path.front();
    return o;
}

namespace {

LaidGroup LayGroup(const TrackPath& path, const Group& group, Rng& rng) {
    LaidGroup out;
    for (const Placement& pl : group) {
        float last = pl.every > 0 ? pl.to : pl.at;
        // The small tolerance keeps the last spot despite float rounding: 10 to 30 every 10 gives
        // 10, 20 and 30. A single object steps by 1e9, which ends the loop after one pass.
        for (float s = pl.at; s <= last + 1e-3f; s += pl.every > 0 ? pl.every : 1e9f) {
            // Drawn once per spot, before any skipping, so a row shares one offset and a gap
            // doesn't shift later draws.
            float x = pl.x + (pl.spread > 0 ? rng.Range(-pl.spread, pl.spread) : 0);
            for (int r = 0; r < pl.row; ++r) {
                float sr = s + 2.5f * r;
                if (sr > path.length()) break;
                TrackFrame f = path.FrameAt(sr);
                if (OnTrack(pl.kind)) {
                    if (f.gap) continue;  // nothing floats over a jump's gap
                    // Keeps objects 0.8 m inside the edges: a half width of 6 allows -5.2 to 5.2.
                    // The clamped x carries over to the rest of the row.
                    x = std::clamp(x, -f.halfWidth + 0.8f, f.halfWidth - 0.8f);
                }
                out.push_back(Lay(path, pl, sr, x));
            }
        }
    }
    return out;
}

void LayScenery(LaidPart& part, const Part& def, float density, Rng& rng) {
    const TrackPath& path = part.path;
    for (float s = 0; s < path.length(); s += 5) {
        for (float side : {-1.0f, 1.0f}) {
            // At density 0.5 and a tree factor of 1 the chance is 0.275 per side every 5 m, about
            // 0.55 per 10 m. A rejected spot uses only this one draw.
            if (rng.Unit() > density * 0.55f * TreeFactor(def.pieces, s, side)) continue;
            TrackFrame f = path.FrameAt(s + rng.Range(-2, 2));
            float x = side * (f.halfWidth + kBankWidth + rng.Range(2.5f, kSideWidth - 1.5f));
            float pick = rng.Unit();
            SceneryKind kind = pick < 0.82f ? SceneryKind::Tree : SceneryKind::Rock;
            glm::vec3 p =
                f.position + f.right * x + glm::vec3(0, GroundHeightAt(f.halfWidth, x), 0);
            // Braces evaluate left to right, which fixes the order of these two draws.
            part.scenery.push_back({kind, p, rng.Range(0, 360), rng.Range(0.8f, 1.6f)});
        }
        // Fences along the banks here and there, as a guide for the eye.
        if (static_cast<int>(s) % 150 == 40) {
            // Reached at 40, 190, 340 and so on, which the 5 m step must keep hitting. Six pieces
            // 3 m apart start there.
            for (float side : {-1.0f, 1.0f}) {
                if (TreeFactor(def.pieces, s, side) == 0) continue;
                for (int k = 0; k < 6; ++k) {
                    TrackFrame g = path.FrameAt(s + k * 3.0f);
                    float x = side * (g.halfWidth + kBankWidth + 0.6f);
                    glm::vec3 p =
                        g.position + g.right * x + glm::vec3(0, GroundHeightAt(g.halfWidth, x), 0);
                    part.scenery.push_back({SceneryKind::Fence, p, g.yaw, 1});
                }
            }
        }
    }
    // A ring of far peaks, seen through the fog.
    TrackFrame a = path.FrameAt(0), b = path.FrameAt(path.length());
    glm::vec3 mid = (a.position + b.position) * 0.5f;
    // Half the straight distance between the ends plus 220 m: ends 400 m apart give 420, which the
    // draw below varies from 378 to 504.
    float reach = glm::length(b.position - a.position) * 0.5f + 220;
    for (int i = 0; i < 18; ++i) {
        float ang = i * 20.0f + rng.Range(-6, 6);
        glm::vec3 dir(std::sin(glm::radians(ang)), 0, std::cos(glm::radians(ang)));
        glm::vec3 p = mid + dir * reach * rng.Range(0.9f, 1.2f) + glm::vec3(0, -60, 0);
        part.scenery.push_back(
            {SceneryKind::Mountain, p, rng.Range(0, 360), rng.Range(0.8f, 1.5f)});
    }
}

LaidPart LayPart(const LevelDefinition& level, const Part& def, glm::vec3 origin, Rng& rng) {
    LaidPart part{TrackPath(def.track, level.width, origin)};
    const TrackPath& path = part.path;
    part.ground = BuildGround(path, level.seed, def.pieces);
    // The start is always the first marker, with the checkpoints after it in file order.
    part.markers.push_back(PoseAt(path, def.start, 0));
    for (float s : def.checkpoints) part.markers.push_back(PoseAt(path, s, 0));
    if (def.finish) part.finish = PoseAt(path, *def.finish, 0);
    // With a finish this is 21 m past it, inside the 30 m of run-out the loader demands.
    float end = def.finish ? *def.finish + kRunOut * 0.7f : path.length() - 4;
    part.end = PoseAt(path, end, 0);
    // From before the start to beyond the finish (endless: up to the teleport).
    float first = std::max(0.0f, def.start - kPathSpacing * 0.5f);
    float last = def.finish ? *def.finish + kPathSpacing * 1.5f : path.length();
    for (float s = first; s < last; s += kPathSpacing)
        part.pathPoints.push_back(path.FrameAt(s).position);
    // The loop stops short of the last distance, so it is added here to end the path exactly
    // there.
    part.pathPoints.push_back(path.FrameAt(last).position);
    part.objects = LayGroup(path, def.objects, rng);
    for (int m = 0; m < 4; ++m)
        for (int d = 0; d < 3; ++d) part.modes[m][d] = LayGroup(path, def.modes[m][d], rng);
    // Spectators wave at the start and at the finish.
    for (float s : {def.start + 6, def.finish.value_or(path.length() - 20) - 4}) {
        // Left and right alternate, and each pair stands 1.5 m further out than the one before.
        for (int i = 0; i < 4; ++i) {
            float side = i % 2 ? 1.0f : -1.0f;
            TrackFrame f = path.FrameAt(s + i * 2.5f);
            Placement pl{ObjectKind::Spectator};
            part.spectators.push_back(Lay(
                path, pl, s + i * 2.5f, side * (f.halfWidth + kBankWidth + 1.5f + (i / 2) * 1.5f)));
        }
    }
    LayScenery(part, def, level.scenery, rng);
    LayPieces(part, def, level.palette, rng);
    return part;
}

}  // namespace

LevelLayout LayOut(const LevelDefinition& level) {
    LevelLayout out;
    out.level = level;
    Rng rng(level.seed * 0x100000001B3ull + 7);
    float nextX = 0;
    for (const Part& def : level.parts) {
        // Lay the part at the origin to learn its breadth, then shift it beside the last one.
        TrackPath probe(def.track, level.width, glm::vec3(0));
        // The first part stays at zero. For later ones, subtracting the probe's smallest x puts
        // their near edge kPartGap beyond the previous part's far edge, however the track bends.
        glm::vec3 origin(out.parts.empty() ? 0 : nextX - probe.minX(), 0, 0);
        out.parts.push_back(LayPart(level, def, origin, rng));
        nextX = origin.x + probe.maxX() + kPartGap;
    }
    auto layGroups = [&](const auto& groups, auto& laid) {
        for (size_t g = 0; g < groups.size(); ++g)
            for (const Placement& pl : groups[g]) {
                // Each placement goes in as a group of its own because its section picks the path.
                // The section must be a valid part index, and all parts must be laid by now.
                LaidGroup one = LayGroup(out.parts[pl.section].path, {pl}, rng);
                laid[g].insert(laid[g].end(), one.begin(), one.end());
            }
    };
    layGroups(level.extraGroups, out.extraGroups);
    layGroups(level.trapGroups, out.trapGroups);
    return out;
}

}  // namespace content::levels
