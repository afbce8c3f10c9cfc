/*
 * Turns a level layout into a tree of named scene objects and sets the scene's light, sky and fog.
 * BuildLevel applies the palette first, because the writer copies the sun direction out of the
 * render settings to place the flare. The writer then fills either travel parts or endless
 * sections, and both send their ground, path, scenery and placed objects through the same helpers.
 * Placements pass through Group to Object, which hands cars and animals on to Route. Whatever is
 * not needed at the start is built too, but left inactive.
 */
#include "content/levels/level_builder.h"

#include "content/levels/level_object.h"
#include "content/levels/props.h"
#include "content/models/movers.h"
#include "content/models/scenery.h"
#include "engine/anim/path_follower.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"

#include <cmath>
#include <limits>
#include <numeric>

namespace content::levels {
namespace {

using engine::core::EulerToQuat;
using engine::core::GameObject;
using engine::core::Transform;
using namespace engine::physics;
using namespace engine::render;

// The result becomes the object's name, by which the game finds it, so the spelling must stay
// exact even where it differs from the kind: Bomb gives "ItemBoom" and Breakable gives
// "BreakScript".
const char* ComponentName(ObjectKind kind) {
    switch (kind) {
        case ObjectKind::Coin:
            return "ItemCoin";
        case ObjectKind::Energy:
            return "ItemEnergy";
        case ObjectKind::Heart:
            return "ItemHeart";
        case ObjectKind::Speed:
            return "ItemSpeed";
        case ObjectKind::Time:
            return "ItemTime";
        case ObjectKind::Bomb:
            return "ItemBoom";
        case ObjectKind::Crystal:
            return "ItemCrystal";
        case ObjectKind::CupTicket:
            return "ItemCupTicket";
        case ObjectKind::Breakable:
            return "BreakScript";
        case ObjectKind::IceTrap:
            return "TrapIce";
        case ObjectKind::Rolling:
            return "DynamicMove";
        case ObjectKind::Vehicle:
            return "objectMove";
        case ObjectKind::Spectator:
            return "People";
        case ObjectKind::Gate:
            return "IngameTypeCheckItem";
        case ObjectKind::Blocker:
            return "BlockObj";
        case ObjectKind::Car:
            return "CarMove";
        case ObjectKind::Animal:
            return "AnimalMove";
        case ObjectKind::Helicopter:
            return "Helicopter";
        case ObjectKind::Windmill:
            return "Windmill";
        case ObjectKind::Pennants:
            return "ObjectInstance";
        case ObjectKind::CutTrigger:
            return "activateCutTrigger";
    }
    return "Object";
}

// The trigger ahead of an object that wakes it, by kind.
const char* TriggerName(ObjectKind kind) {
    switch (kind) {
        case ObjectKind::Heart:
            return "ItemHeartTrigger";
        case ObjectKind::IceTrap:
            return "TrapIceTrigger";
        case ObjectKind::Rolling:
            return "col_trigger";
        case ObjectKind::Vehicle:
            return "objectMoveTrigger";
        case ObjectKind::Spectator:
            return "PeopleTrigger";
        case ObjectKind::Gate:
            return "IngameTypeCheckTrigger";
        case ObjectKind::Car:
            return "CarMoveTrigger";
        case ObjectKind::Animal:
            return "AnimalMoveTrigger";
        default:
            // Null tells Object to add no trigger child. A kind that does get a name must have its
            // trigger pose set in the layout, since Object and Route dereference it unchecked.
            return nullptr;
    }
}

// The kind decides first and the model refines it: a rolling "snowball" gives "snow", a rolling
// "log" gives "bark" and any other rolling model gives "barrel". Kinds without a break sound get
// an empty string.
std::string BreakID(ObjectKind kind, const std::string& model) {
    if (kind == ObjectKind::Crystal) return "crystal";
    if (kind == ObjectKind::IceTrap) return "trap";
    if (kind == ObjectKind::Rolling)
        return model == "snowball" ? "snow" : model == "log" ? "bark" : "barrel";
    if (kind != ObjectKind::Breakable) return "";
    if (model == "snowman") return "snow";
    if (model == "stump") return "bark";
    return model;  // the other looks share their break sound's name
}

// Scenery that stands or hovers off the track: its model's solid box would only knock a sledge
// that strayed about.
void NotSolid(GameObject* look) {
    for (auto* c : look->GetComponentsInChildren<Collider>(true)) c->SetEnabled(false);
}

// Holds the layout by reference, so the layout must outlive the writer. The three materials are
// made once and shared by the renderers built here, so changing one later changes everything drawn
// with it.
class SceneWriter {
  public:
    SceneWriter(const LevelLayout& layout, glm::vec3 sunDirection, int playedPart)
        : layout_(layout), sunDirection_(sunDirection), playedPart_(playedPart) {
        material_ = std::make_shared<Material>(ShaderKind::Lit, glm::vec4(1));
        glowMaterial_ = std::make_shared<Material>(ShaderKind::Unlit, glm::vec4(1));
        glowMaterial_->glow = 1;
        lightMaterial_ = std::make_shared<Material>(ShaderKind::Unlit, glm::vec4(1));
        lightMaterial_->blend = BlendMode::Additive;
        lightMaterial_->EnableKeyword("NO_FOG");  // fog would brighten the pools from afar
    }

    // Needs at least one part with at least one marker: the first marker of the first part places
    // the camera and the flare in both kinds of level, and is read without a check.
    GameObject* Build() {
        const LevelDefinition& level = layout_.level;
        GameObject* root = GameObject::Create(level.name);
        GameObject* flow = GameObject::Create("IngameFlow", &root->transform());
        if (level.endless) {
            Marker(flow, layout_.parts[0].markers[0], MarkerLook::Start, false);
            GameObject* mode = GameObject::Create("EndlessMode", &root->transform());
            for (const LaidPart& part : layout_.parts) Section(mode, part);
            // The hidden groups share one name, so their order under the parent, which is the
            // layout's order, is what tells them apart. The same holds for the trap groups below.
            for (const LaidGroup& group : layout_.extraGroups)
                Group(mode, "HiddenPart", group)->SetActive(false);
            GameObject* traps = GameObject::Create("Traps", &root->transform());
            for (const LaidGroup& group : layout_.trapGroups)
                Group(traps, "Difficults", group)->SetActive(false);
        } else {
            GameObject* type = GameObject::Create("IngameType", &flow->transform());
            GameObject* parts = GameObject::Create("Parts", &type->transform());
            // A number out of range turns the choice off rather than failing. With three parts, 1
            // fills the middle one and leaves parts 0 and 2 empty, while -1 or 3 fills all three.
            const bool one =
                playedPart_ >= 0 && playedPart_ < static_cast<int>(layout_.parts.size());
            for (size_t i = 0; i < layout_.parts.size(); ++i) {
                GameObject* part = !one || static_cast<int>(i) == playedPart_
                                       ? TravelPart(parts, layout_.parts[i])
                                       : GameObject::Create("Part", &parts->transform());
                // Goes by position, not by playedPart: when part 2 is the one filled, the empty
                // part 0 is still the active one, and part 2 stays inactive until something
                // switches it on.
                part->SetActive(i == 0);
            }
        }
        Camera(layout_.parts[0].markers[0]);
        Flare(root, layout_.parts[0].markers[0]);
        PhysicsRegion(root);
        return root;
    }

  private:
    // Roll is zero in every case. Without tilt the pitch is dropped as well, so the object keeps
    // its heading but stands upright on a slope.
    static void Place(GameObject* o, const Pose& pose, bool tilt = true) {
        o->transform().SetPosition(pose.position);
        o->transform().SetRotation(EulerToQuat({tilt ? pose.pitch : 0, pose.yaw, 0}));
    }

    GameObject* Visual(GameObject* parent, std::shared_ptr<Mesh> mesh,
                       const std::string& name = "mesh",
                       std::shared_ptr<Material> material = nullptr) {
        GameObject* v = GameObject::Create(name, &parent->transform());
        // The child copies its parent's layer at this moment, so a parent's SetLayer has to come
        // before the call to Visual; a later change would not reach the mesh.
        v->SetLayer(parent->layer());
        v->AddComponent<MeshRenderer>(std::move(mesh), material ? material : material_);
        return v;
    }

    static SphereCollider* Sphere(GameObject* o, float radius, glm::vec3 centre, bool trigger) {
        auto* c = o->AddComponent<SphereCollider>();
        c->SetRadius(radius);
        c->SetCenter(centre);
        c->SetIsTrigger(trigger);
        return c;
    }

    // Needs a finish pose and a full table of four modes by three difficulties. The first marker
    // is the start and gets no trigger; the later ones are checkpoints the sledge can set off.
    GameObject* TravelPart(GameObject* parent, const LaidPart& part) {
        GameObject* p = GameObject::Create("Part", &parent->transform());
        Ground(p, part);
        for (size_t i = 0; i < part.markers.size(); ++i)
            Marker(p, part.markers[i], i == 0 ? MarkerLook::Start : MarkerLook::Checkpoint, i > 0);
        GameObject* finish = GameObject::Create("Finish", &p->transform());
        Place(finish, *part.finish);
        auto* box = finish->AddComponent<BoxCollider>();
        // Reaches 3 m past the track on both sides: a half width of 5 gives 2 * 5 + 6 = 16 m.
        // Being 6 m high around a centre at 2.5, it spans -0.5 to 5.5 and so dips a little below
        // the track.
        box->SetSize({2 * part.finish->halfWidth + 2 * 3.0f, 6, 2});
        box->SetCenter({0, 2.5f, 0});
        box->SetIsTrigger(true);
        Visual(finish, MarkerMesh(MarkerLook::Finish, part.finish->halfWidth));
        Path(p, part);
        Group(p, "Objects", part.objects);
        Scenery(p, part);
        GameObject* modes = GameObject::Create("Types", &p->transform());
        for (int m = 0; m < 4; ++m) {
            GameObject* types = GameObject::Create("Type", &modes->transform());
            // The groups are switched off one by one while their Type parent stays active, so a
            // run is chosen by activating a single group. An empty group still gets its object,
            // which keeps the difficulty numbers in step.
            for (int d = 0; d < 3; ++d)
                Group(types, "Difficults", part.modes[m][d])->SetActive(false);
            if (m == 2) {  // the gate mode's pointer, placed by the game each frame
                GameObject* arrow = GameObject::Create("IngameTypeCheckArrow", &types->transform());
                Place(arrow, part.markers[0]);
                MeshBuilder b;
                b.AddCone({0, 0, 0}, 0.4f, 1.2f, 3, {0.96f, 0.53f, 0.17f, 1});
                Visual(arrow, b.Build());
                arrow->SetActive(false);  // shown by the mode when a gate run begins
            }
        }
        return p;
    }

    // The endless counterpart of TravelPart. It uses the part's end pose in place of a finish,
    // takes only the first marker and has no mode groups.
    void Section(GameObject* parent, const LaidPart& part) {
        GameObject* s = GameObject::Create("Section", &parent->transform());
        Ground(s, part);
        GameObject* start = GameObject::Create("StartPath", &s->transform());
        Place(start, part.markers[0]);
        Visual(start, MarkerMesh(MarkerLook::Start, part.markers[0].halfWidth));
        Path(s, part);
        GameObject* tp = GameObject::Create("EndlessTeleport", &s->transform());
        Place(tp, part.end);
        auto* box = tp->AddComponent<BoxCollider>();
        // Much wider than a finish, to catch a sledge that has left the track: a half width of 5
        // gives 10 + 6 + 40 = 56 m, which is 23 m beyond each edge.
        box->SetSize({2 * part.end.halfWidth + 2 * 3.0f + 40, 12, 3});
        box->SetCenter({0, 2, 0});
        box->SetIsTrigger(true);
        Group(s, "Objects", part.objects);
        Scenery(s, part);
    }

    void Ground(GameObject* parent, const LaidPart& part) {
        GameObject* g = GameObject::Create("Ground", &parent->transform());
        // Both tables are indexed by ground tag, so their order must follow GroundTag and a new
        // tag needs an entry in each.
        static const char* kNames[] = {"ground_snow", "ground_ice", "ground_plain",
                                       "ground_warning"};
        static const char* kWalls[] = {"wall_snow", "wall_ice", "wall_plain", "wall_warning"};
        auto collider = [&](const TriangleMesh& m, const char* name, int t, int layer) {
            // A surface the part does not use gets no object at all, so code looking for one of
            // these names must cope with its absence.
            if (m.indices.empty()) return;
            GameObject* o = GameObject::Create(name, &g->transform());
            o->SetTag(GroundTagName(static_cast<GroundTag>(t)));
            o->SetLayer(layer);
            auto* mesh = o->AddComponent<MeshCollider>();
            mesh->SetMesh(m.positions, m.indices);
            mesh->Bake();  // its tree builds while the rest of the level is made
        };
        for (int t = 0; t < kGroundTagCount; ++t) {
            // Ground and walls of one surface share the tag and differ in layer, which is how a
            // contact with an edge wall can be told from one with the ground.
            collider(part.ground.colliders[t], kNames[t], t, kLayerGround);
            collider(part.ground.walls[t], kWalls[t], t, kLayerBarrier);
        }
        auto mesh = std::make_shared<Mesh>();
        const ColouredMesh& r = part.ground.render;
        mesh->positions = r.positions;
        mesh->normals = r.normals;
        mesh->colors = r.colours;
        mesh->indices.resize(r.positions.size());
        // The render mesh shares no vertices between triangles: its positions are already listed
        // three to a triangle, so the indices simply count up. Six positions give 0 to 5, which is
        // two triangles.
        std::iota(mesh->indices.begin(), mesh->indices.end(), 0u);
        mesh->readable = false;  // the colliders above keep the triangles physics needs
        mesh->Apply();
        Views(g, std::move(mesh), "GroundView", material_);
    }

    // A part's ground and scenery are each one large mesh around the camera, drawn whole every
    // frame though the camera sees at most its far plane ahead: drawn in cells instead, those
    // behind it or beyond are culled and the near ones draw first. A run without a picture
    // keeps each whole, one renderer for its culling to pass over, not dozens.
    void Views(GameObject* parent, std::shared_ptr<Mesh> whole, const char* name,
               const std::shared_ptr<Material>& material) {
        // An empty batch makes no object, so a part without lamps, for instance, has no
        // "SceneryLight".
        if (whole->indices.empty()) return;
        if (!engine::platform::Screen::hasDisplay) {
            Visual(parent, std::move(whole), name, material);
            return;
        }
        // All pieces carry the same name under the same parent, so there may be several
        // "GroundView" children, or just one.
        for (std::shared_ptr<Mesh>& piece : SplitIntoCells(*whole, kViewCell))
            Visual(parent, std::move(piece), name, material);
    }

    void Marker(GameObject* parent, const Pose& pose, MarkerLook look, bool trigger) {
        GameObject* m = GameObject::Create("Checkpoint", &parent->transform());
        Place(m, pose);
        // The sphere reaches 2 m past the track's edge, so a half width of 5 gives a radius of 7.
        if (trigger) Sphere(m, pose.halfWidth + 2.0f, {0, 1, 0}, true);
        Visual(m, MarkerMesh(look, pose.halfWidth));
    }

    void Path(GameObject* parent, const LaidPart& part) {
        GameObject* path = GameObject::Create("Path", &parent->transform());
        // Bare objects that carry just a position. Their order under Path is the order of the
        // points, so progress can be read from the child's index.
        for (const glm::vec3& p : part.pathPoints)
            GameObject::Create("CheckProgress", &path->transform())->transform().SetPosition(p);
    }

    GameObject* Group(GameObject* parent, const std::string& name, const LaidGroup& group) {
        GameObject* g = GameObject::Create(name, &parent->transform());
        for (const LaidObject& o : group) Object(g, o);
        return g;
    }

    // A car or an animal rides a path follower under its route; the route also holds its
    // trigger (and a car's horn), which stay where they are while it goes.
    void Route(GameObject* parent, const LaidObject& o) {
        // The trigger must be set, and a car's path must have at least one point, because its
        // middle point is read below.
        const bool car = o.kind == ObjectKind::Car;
        GameObject* route =
            GameObject::Create(car ? "CarRoute" : "AnimalRoute", &parent->transform());
        GameObject* mover = GameObject::Create("PathFollower", &route->transform());
        auto* follower = mover->AddComponent<engine::anim::PathFollower>();
        follower->speed = car ? 15.0f : 7.0f;
        // A car drives its path once, while an animal goes round again and again.
        follower->SetLoop(!car);
        follower->SetPoints(o.path);
        GameObject* obj = GameObject::Create(ComponentName(o.kind), &mover->transform());
        obj->SetLayer(kLayerMoving);
        obj->AddComponent<LevelObject>(o.kind, o.model, "", o.restoreCount);
        // The counter runs on through the whole level, so successive cars take successive colours
        // and start over after the last. A car's colour thus depends on how many were placed
        // before it.
        GameObject* look = car ? content::models::BuildCar(
                                     carColour_++ % content::models::kCarColours, &obj->transform())
                               : content::models::BuildDeer(&obj->transform());
        look->SetName("mesh");
        NotSolid(look);
        auto sphere = [&](const char* name, const glm::vec3& at, float radius) {
            GameObject* t = GameObject::Create(name, &route->transform());
            t->SetLayer(kLayerWake);
            t->transform().SetPosition(at);
            Sphere(t, radius, {0, 1, 0}, true);
        };
        sphere(TriggerName(o.kind), o.trigger->position, o.trigger->halfWidth + 2.0f);
        // The horn sounds around the middle point of the path: with five points that is index 2,
        // the third one.
        if (car) sphere("CarMoveBip", o.path[o.path.size() / 2], 10.0f);
    }

    void Object(GameObject* parent, const LaidObject& o) {
        // Cars and animals leave here, before a plain object is made, so the cases below do not
        // deal with them.
        if (o.kind == ObjectKind::Car || o.kind == ObjectKind::Animal) return Route(parent, o);
        GameObject* obj = GameObject::Create(ComponentName(o.kind), &parent->transform());
        // These kinds keep their heading but ignore the slope's pitch, so they do not lean with
        // the track.
        bool upright = o.kind == ObjectKind::Rolling || o.kind == ObjectKind::Vehicle ||
                       o.kind == ObjectKind::CutTrigger || OffTrack(o.kind);
        Place(obj, o.pose, !upright);
        obj->AddComponent<LevelObject>(o.kind, o.model, BreakID(o.kind, o.model), o.restoreCount);
        switch (o.kind) {
            case ObjectKind::Breakable:
            case ObjectKind::Blocker: {
                obj->SetLayer(kLayerBreakable);
                auto look = ObjectLook(o.kind, o.model);
                Visual(obj, look);
                auto* box = obj->AddComponent<BoxCollider>();
                // The box fits the mesh, but is at least 0.3 m along each axis so that thin models
                // can still be hit: bounds of 1.2 by 0.05 by 0.8 become 1.2 by 0.3 by 0.8.
                box->SetSize(glm::max(look->bounds().size(), glm::vec3(0.3f)));
                box->SetCenter(look->bounds().center());
                // A breakable shatters when the sledge runs into it (the run goes on): its
                // volume reports the hit; a blocker is solid.
                box->SetIsTrigger(o.kind == ObjectKind::Breakable);
                break;
            }
            case ObjectKind::Rolling: {
                obj->SetLayer(kLayerMoving);
                auto* body = obj->AddComponent<Rigidbody>();
                // A kinematic body is moved by code and is not pushed by gravity or contacts.
                body->SetIsKinematic(true);
                // The centre is as high as the radius, so the sphere just touches the object's
                // origin on the ground.
                Sphere(obj, 0.9f, {0, 0.9f, 0}, false);
                // What it hits: a little wider than its body, so it meets the sledge first.
                GameObject* hit = GameObject::Create("col_mesh", &obj->transform());
                hit->SetLayer(kLayerMoving);
                Sphere(hit, 1.2f, {0, 0.9f, 0}, true);
                Visual(obj, ObjectLook(o.kind, o.model));
                break;
            }
            // Gets a look and, further down, a wake trigger, but no collider of its own here.
            case ObjectKind::Vehicle:
                obj->SetLayer(kLayerMoving);
                Visual(obj, ObjectLook(o.kind, o.model));
                break;
            case ObjectKind::IceTrap:
                obj->SetLayer(kLayerTrap);
                Sphere(obj, 1.2f, {0, 0.8f, 0}, true);
                Visual(obj, ObjectLook(o.kind, o.model));
                break;
            case ObjectKind::Spectator:
                Visual(obj, ObjectLook(o.kind, o.model));
                break;
            case ObjectKind::Helicopter: {
                // Replaces the position set by Place with one 6 m higher and leaves the heading as
                // it was.
                obj->transform().SetPosition(o.pose.position + glm::vec3(0, kHoverHeight, 0));
                GameObject* look = content::models::BuildHelicopter(&obj->transform());
                look->SetName("mesh");
                NotSolid(look);
                break;
            }
            case ObjectKind::Windmill: {
                GameObject* look = content::models::BuildWindmill(&obj->transform());
                look->SetName("mesh");
                NotSolid(look);
                break;
            }
            case ObjectKind::Pennants:
                // No mesh and no collider, just the empty spots.
                FlagSpots(obj, o.pose);
                break;
            case ObjectKind::CutTrigger:
                obj->SetLayer(kLayerWake);
                Sphere(obj, o.pose.halfWidth + 2.0f, {0, 1, 0}, true);
                break;
            case ObjectKind::Gate:
                Sphere(obj, 2.5f, {0, 1.5f, 0}, true);
                Visual(obj, MarkerMesh(MarkerLook::Gate, 0));
                break;
            // Any kind without a case of its own ends up here as a pickup with a sphere trigger,
            // so a new kind that is not one needs its own case.
            default:  // pickups
                obj->SetLayer(kLayerPickup);
                Sphere(obj, o.kind == ObjectKind::Crystal ? kCrystalReach : kPickupReach,
                       {0, 0.7f, 0}, true);
                Visual(obj, ObjectLook(o.kind, o.model));
        }
        // Unlike a route's trigger, this one is a child of the object itself, so it goes along if
        // the object is moved.
        if (const char* trigger = TriggerName(o.kind)) {
            GameObject* t = GameObject::Create(trigger, &obj->transform());
            t->SetLayer(kLayerWake);
            Place(t, *o.trigger);
            // Gates and spectators use a fixed reach whatever the track's width. The others cover
            // the track and 2 m more: a half width of 4 gives 6.
            float radius = o.kind == ObjectKind::Gate        ? 12.0f
                           : o.kind == ObjectKind::Spectator ? 6.0f
                                                             : o.trigger->halfWidth + 2.0f;
            Sphere(t, radius, {0, 1, 0}, true);
        }
    }

    // The pennants' spots, 3 m apart down the slope; the flags themselves are spawned there.
    static void FlagSpots(GameObject* row, const Pose& pose) {
        // The row's pitch becomes a drop in height: at 10 degrees the fourth spot lies 9 m along
        // and 9 * tan(10) = 1.59 m lower. The first stays at the row's origin.
        for (int i = 0; i < kFlagsInRow; ++i) {
            const float along = 3.0f * i;
            GameObject::Create("spot", &row->transform())
                ->transform()
                .SetLocalPosition({0, -along * std::tan(glm::radians(pose.pitch)), along});
        }
    }

    // A bright flare source far off towards the sun, beyond the fog, over the level's start.
    void Flare(GameObject* root, const Pose& start) {
        GameObject* sun = GameObject::Create("FlareObject", &root->transform());
        // The sun direction is the way the light travels, so going against it leads to the sun:
        // noon's y of -0.85 puts the flare high above the start. It must not be zero, or it could
        // not be normalized.
        sun->transform().SetPosition(start.position - glm::normalize(sunDirection_) * 900.0f);
    }

    // The box the level's physics lives in: every part's ground, with room around and above
    // it for whatever flies. Its collider only carries the box: it takes no part in contacts.
    void PhysicsRegion(GameObject* root) {
        // The limits start out crossed, so the first point sets both corners.
        glm::vec3 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
        // Goes through the layout rather than the objects built, so the box also covers the parts
        // that playedPart left empty.
        for (const LaidPart& part : layout_.parts)
            for (const TriangleMesh& m : part.ground.colliders)
                for (const glm::vec3& p : m.positions) {
                    lo = glm::min(lo, p);
                    hi = glm::max(hi, p);
                }
        // Still crossed means that no part had any ground points, and then no region is made.
        if (lo.x > hi.x) return;
        const glm::vec3 margin(40, 60, 40);
        GameObject* o = GameObject::Create("PhysicBounds", &root->transform());
        o->transform().SetPosition((lo + hi) * 0.5f);
        auto* box = o->AddComponent<BoxCollider>();
        // The margin counts on both sides: ground of 100 by 30 by 400 gives a box of 180 by 150 by
        // 480, with 60 m above and as much below.
        box->SetSize(hi - lo + 2.0f * margin);
        box->SetIsTrigger(true);
        box->SetEnabled(false);
    }

    void Scenery(GameObject* parent, const LaidPart& part) {
        GameObject* s = GameObject::Create("Scenery", &parent->transform());
        // One batch for each material, so a part's many props end up in a few meshes instead of
        // one object each.
        MeshBuilder lit, glow, light;
        for (const SceneryItem& item : part.scenery) AddScenery({lit, glow}, item);
        for (const glm::vec3& at : part.lights) AddLightPool(light, at);
        auto view = [&](MeshBuilder& batch, const char* name,
                        const std::shared_ptr<Material>& material) {
            auto mesh = batch.Build();
            mesh->readable = false;  // drawn only: the props' colliders are their own
            Views(s, std::move(mesh), name, material);
        };
        view(lit, "SceneryView", material_);
        view(glow, "SceneryGlow", glowMaterial_);
        view(light, "SceneryLight", lightMaterial_);
        // Spectators stay separate objects, since each needs its own LevelObject and wake trigger.
        for (const LaidObject& o : part.spectators) Object(s, o);
    }

    void Camera(const Pose& start) {
        GameObject* cam = GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        glm::quat rot = EulerToQuat({start.pitch, start.yaw, 0});
        glm::vec3 fwd = rot * glm::vec3(0, 0, 1);
        // Behind and above the start, looking past it: for a level start at the origin facing +z
        // the camera stands at (0, 5.5, -10) and looks at (0, 1, 10). The position has to be set
        // before LookAt, which turns the camera from where it stands.
        cam->transform().SetPosition(start.position - fwd * 10.0f + glm::vec3(0, 5.5f, 0));
        cam->transform().LookAt(start.position + fwd * 10.0f + glm::vec3(0, 1, 0));
        auto* c = cam->AddComponent<engine::render::Camera>();
        c->fieldOfView = 60;
        // Lies beyond the end of the fog, at most 420, so distant things have faded out before
        // they are clipped.
        c->farClipPlane = 600;
    }

    static constexpr float kHoverHeight = 6;
    // The side of a cell of the ground's and the scenery's views: a few cells in view at the
    // nearer far plane, few enough draws at the farther one.
    static constexpr float kViewCell = 32;
    // A pickup is taken within a reach that grows with its look: a gift's box stands 0.35 m to
    // each side and reaches 0.9 m; a crystal is a gem twice as tall and 0.5 m to each side, so
    // it reaches as far for its size.
    static constexpr float kPickupReach = 0.9f, kCrystalReach = 1.25f;
    static constexpr int kFlagsInRow = 4;
    const LevelLayout& layout_;
    glm::vec3 sunDirection_;
    int playedPart_;
    std::shared_ptr<Material> material_;
    std::shared_ptr<Material> glowMaterial_;   // lanterns and windows: unlit, they read at night
    std::shared_ptr<Material> lightMaterial_;  // pools of lamplight, added to what lies below
    int carColour_ = 0;
};

// The fog range is set for all palettes first, then each case overrides what it needs. A field
// that a case leaves out keeps the value the settings already held, as ambientEquator does for
// Morning.
void ApplyLook(engine::core::Scene& scene, Palette palette) {
    RenderSettings& rs = scene.Extension<RenderSettings>();
    rs.fog = true;
    rs.fogStart = 40;
    rs.fogEnd = 420;
    switch (palette) {
        case Palette::Dawn:  // before the sun is up: lilac sky, pink horizon
            rs.skyTop = {0.36f, 0.42f, 0.72f};
            rs.skyHorizon = {0.98f, 0.74f, 0.7f};
            rs.fogColor = {0.86f, 0.79f, 0.86f};
            rs.sunDirection = {-0.6f, -0.25f, 0.76f};
            rs.sunColor = {0.95f, 0.76f, 0.72f};
            rs.ambientSky = {0.62f, 0.62f, 0.8f};
            rs.ambientEquator = {0.62f, 0.56f, 0.66f};
            break;
        case Palette::Morning:  // low, warm sun; pink-blue sky
            rs.skyTop = {0.45f, 0.62f, 0.9f};
            rs.skyHorizon = {0.98f, 0.84f, 0.78f};
            rs.fogColor = {0.93f, 0.86f, 0.85f};
            rs.sunDirection = {-0.5f, -0.45f, 0.75f};
            rs.sunColor = {1.0f, 0.88f, 0.72f};
            rs.ambientSky = {0.62f, 0.66f, 0.8f};
            break;
        case Palette::Noon:  // high white sun, deep blue sky
            rs.skyTop = {0.22f, 0.5f, 0.9f};
            rs.skyHorizon = {0.78f, 0.88f, 0.98f};
            rs.fogColor = {0.8f, 0.88f, 0.97f};
            // The steeper the fall, the higher the sun: this one stands about 57 degrees up, while
            // Sunset's y of -0.18 puts it at about 10.
            rs.sunDirection = {0.3f, -0.85f, 0.45f};
            rs.sunColor = {0.86f, 0.85f, 0.8f};
            rs.ambientSky = {0.46f, 0.54f, 0.7f};
            rs.ambientEquator = {0.4f, 0.45f, 0.54f};
            break;
        case Palette::Dusk:  // orange horizon, violet sky
            rs.skyTop = {0.2f, 0.2f, 0.45f};
            rs.skyHorizon = {0.98f, 0.6f, 0.42f};
            rs.fogColor = {0.72f, 0.56f, 0.6f};
            rs.sunDirection = {0.7f, -0.3f, 0.6f};
            rs.sunColor = {1.0f, 0.66f, 0.45f};
            rs.ambientSky = {0.62f, 0.56f, 0.75f};
            rs.ambientEquator = {0.68f, 0.56f, 0.58f};
            break;
        case Palette::Sunset:  // the sun on the horizon: red-gold sky, long warm light
            rs.skyTop = {0.3f, 0.3f, 0.6f};
            rs.skyHorizon = {1.0f, 0.52f, 0.28f};
            rs.fogColor = {0.9f, 0.64f, 0.5f};
            rs.sunDirection = {0.76f, -0.18f, 0.62f};
            rs.sunColor = {1.0f, 0.66f, 0.42f};
            rs.ambientSky = {0.74f, 0.66f, 0.76f};
            rs.ambientEquator = {0.84f, 0.66f, 0.6f};
            break;
        case Palette::Night:  // moonlit blue snow; the lanterns carry the warmth
            rs.skyTop = {0.03f, 0.05f, 0.16f};
            rs.skyHorizon = {0.16f, 0.2f, 0.38f};
            rs.fogColor = {0.14f, 0.17f, 0.31f};
            // Overrides the 420 set above, so the dark closes in sooner.
            rs.fogEnd = 320;
            rs.sunDirection = {-0.3f, -0.7f, 0.6f};
            rs.sunColor = {0.42f, 0.48f, 0.72f};
            rs.ambientSky = {0.32f, 0.36f, 0.54f};
            rs.ambientEquator = {0.24f, 0.27f, 0.42f};
            rs.ambientGround = {0.15f, 0.15f, 0.24f};
            break;
    }
    // Has to follow the switch, which picks the fog colour. Below the horizon the sky then matches
    // the fog that distant ground fades into.
    rs.skyBottom = rs.fogColor;
}

}  // namespace

GameObject* BuildLevel(engine::core::Scene& scene, const LevelLayout& layout, int playedPart) {
    // Must come before the writer is made: the sun direction read on the next line is the one this
    // palette sets.
    ApplyLook(scene, layout.level.palette);
    return SceneWriter(layout, scene.Extension<RenderSettings>().sunDirection, playedPart).Build();
}

}  // namespace content::levels
