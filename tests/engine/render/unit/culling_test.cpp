// Culling without a display: frustum tests on boxes and spheres, per-layer cull distances,
// the visibility callbacks of renderers and culling groups, and the screen rectangle of a box.
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/render/culling_group.h"
#include "engine/render/material.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/post_effects.h"
#include "engine/render/render_system.h"
#include "tests/support/engine_test.h"

#include <gtest/gtest.h>

namespace {

using namespace engine::render;
using engine::core::GameObject;

// Without a display only the renderers of objects whose behaviours hear visibility are culled:
// the cubes carry such a listener.
class Watcher : public engine::core::Behaviour {
  public:
    // Does nothing when called: overriding the method is enough to make the object's renderer
    // count as listened to.
    void OnBecameVisible() override {}
};

class CullingTest : public testing_support::EngineTest {
  protected:
    // Also called by the layer distance test after an engine reset, because the camera it had is
    // gone by then; it must therefore set up everything the tests use.
    void SetUp() override {
        EngineTest::SetUp();
        engine::platform::Screen::hasDisplay = false;
        camera = GameObject::Create("camera")->AddComponent<Camera>();
        camera->farClipPlane = 100.0f;
        MeshBuilder b;
        b.AddBox({0, 0, 0}, {1, 1, 1}, glm::vec4(1));
        cube = b.Build();
    }
    // The cubes share one mesh but each has its own material. A cube gets a Watcher only if
    // listened is true at the moment it is made.
    GameObject* Cube(const glm::vec3& at, int layer = 0) {
        GameObject* o = GameObject::Create("cube");
        o->SetLayer(layer);
        o->transform().SetPosition(at);
        o->AddComponent<MeshRenderer>(cube, std::make_shared<Material>());
        if (listened) o->AddComponent<Watcher>();
        return o;
    }
    // Read by Cube when it creates an object: changing it has no effect on cubes already made.
    bool listened = true;
    Camera* camera = nullptr;
    std::shared_ptr<Mesh> cube;
};

// Writes what it hears to the test journal, so tests can check both the events and their order.
// Watcher writes nothing and so never disturbs that record.
class VisibilityProbe : public engine::core::Behaviour {
  public:
    void OnBecameVisible() override { testing_support::Journal().push_back("visible"); }
    void OnBecameInvisible() override { testing_support::Journal().push_back("invisible"); }
};

TEST_F(CullingTest, FrustumKeepsWhatIsInFrontAndWithinTheFarClip) {
    const Frustum f(camera->viewProjectionMatrix());
    struct Case {
        glm::vec3 at;
        bool inside;
    };
    // The boxes are 1 m wide and the spheres have a radius of 0.5 m, so both reach equally far
    // along each axis. With the far clip at 100 m, the one at 99 m is in, while the one at 102 m
    // begins at 101.5 m and is out. The one at 0.5 m begins at the eye and still counts, as part
    // of it lies beyond the near plane.
    for (const Case c :
         {Case{{0, 0, 10}, true}, Case{{0, 0, -10}, false}, Case{{0, 0, 99}, true},
          Case{{0, 0, 102}, false}, Case{{40, 0, 10}, false}, Case{{0, 0, 0.5f}, true}}) {
        SCOPED_TRACE(c.at.z);
        EXPECT_EQ(f.Intersects(Bounds::FromCenterSize(c.at, glm::vec3(1))), c.inside);
        EXPECT_EQ(f.Intersects(BoundingSphere{c.at, 0.5f}), c.inside);
    }
}

TEST_F(CullingTest, WorldBoundsFollowTheObjectsPose) {
    GameObject* o = Cube({5, 0, 0});
    o->transform().SetEulerAngles({0, 45, 0});
    o->transform().SetLocalScale(glm::vec3(2));
    const Bounds b = o->GetComponent<MeshRenderer>()->worldBounds();
    EXPECT_NEAR(b.center().x, 5.0f, 1e-4f);
    // A 2 m square turned by 45 degrees about Y spans its diagonal, about 2.83 m, along x. The
    // height is untouched by that turn and stays 2 m.
    EXPECT_NEAR(b.size().x, 2.0f * std::sqrt(2.0f), 1e-4f);
    EXPECT_NEAR(b.size().y, 2.0f, 1e-4f);
}

TEST_F(CullingTest, LayerCullDistanceHidesObjectsBeyondIt) {
    struct Case {
        float cullDistance;
        float z;
        bool seen;
    };
    // A distance of 0 sets no limit for the layer, so the cube at 60 m is seen up to the far clip;
    // with 50 m it is hidden at 60 and seen at 40.
    for (const Case c : {Case{0, 60, true}, Case{50, 40, true}, Case{50, 60, false}}) {
        // The reset removes the camera and cubes of the previous case, and SetUp makes a new
        // camera, whose layer distances are then untouched.
        engine::core::Engine::Reset();
        SetUp();
        camera->layerCullDistances[12] = c.cullDistance;
        GameObject* near = Cube({0, 0, c.z}, 12);
        GameObject* other = Cube({0, 0, c.z}, 3);
        RunFrames(1);
        SCOPED_TRACE(c.z);
        EXPECT_EQ(near->GetComponent<MeshRenderer>()->isVisible(), c.seen);
        EXPECT_TRUE(other->GetComponent<MeshRenderer>()->isVisible());  // other layers: far clip
    }
}

TEST_F(CullingTest, BehavioursHearWhenTheirRendererEntersAndLeavesTheView) {
    GameObject* o = Cube({0, 0, -10});
    o->AddComponent<VisibilityProbe>();
    RunFrames(1);
    // Starting out of view is not a change, so no "invisible" is reported for it.
    EXPECT_TRUE(testing_support::Journal().empty());
    o->transform().SetPosition({0, 0, 10});
    // Two frames on purpose: the second, with the cube still in view, must not report "visible"
    // again.
    RunFrames(2);
    o->transform().SetPosition({0, 0, -10});
    RunFrames(1);
    EXPECT_EQ(testing_support::Journal(), (std::vector<std::string>{"visible", "invisible"}));
}

// A listener through a base class between it and Behaviour counts; one added later is heard
// from the next frame; a renderer nobody listens to is not culled without a display.
class InvisibleOnly : public engine::core::Behaviour {
  public:
    void OnBecameInvisible() override { testing_support::Journal().push_back("invisible"); }
};
class DerivedListener : public InvisibleOnly {};

TEST_F(CullingTest, WithoutADisplayOnlyRenderersSomethingHearsAreCulled) {
    // Overriding is decided from the type alone, and an override inherited from a base between it
    // and Behaviour counts.
    EXPECT_FALSE(engine::core::OverridesVisibility<MeshRenderer>());
    EXPECT_FALSE(engine::core::OverridesVisibility<Camera>());
    EXPECT_TRUE(engine::core::OverridesVisibility<DerivedListener>());
    listened = false;
    GameObject* plain = Cube({0, 0, 10});
    GameObject* derived = Cube({0, 0, 12});
    derived->AddComponent<DerivedListener>();
    GameObject* later = Cube({0, 0, 14});
    GameObject* arrived = GameObject::Create("arrived");  // heard before it has a renderer
    arrived->transform().SetPosition({0, 0, 16});
    arrived->AddComponent<Watcher>();
    RunFrames(1);
    // In plain view, yet not marked visible: a renderer that is not culled here is not marked at
    // all.
    EXPECT_FALSE(plain->GetComponent<MeshRenderer>()->isVisible());
    EXPECT_TRUE(derived->GetComponent<MeshRenderer>()->isVisible());
    EXPECT_FALSE(later->GetComponent<MeshRenderer>()->isVisible());
    // Only the derived one counts: two renderers have no listener and the fourth object has no
    // renderer yet.
    EXPECT_EQ(engine::render::RenderSystem::Get().stats().visibleRenderers, 1);
    later->AddComponent<VisibilityProbe>();
    derived->transform().SetPosition({0, 0, -10});
    RunFrames(1);
    EXPECT_TRUE(later->GetComponent<MeshRenderer>()->isVisible());
    arrived->AddComponent<MeshRenderer>(cube, std::make_shared<Material>());
    RunFrames(1);
    EXPECT_TRUE(arrived->GetComponent<MeshRenderer>()->isVisible());
    // "invisible" comes from the derived listener moved behind the camera, "visible" from the
    // probe added to the later cube. The Watcher on the arrived object is silent.
    EXPECT_EQ(testing_support::Journal(), (std::vector<std::string>{"invisible", "visible"}));
    // Switched off and on with no frame between: the probe hears "visible" a second time and no
    // "invisible". Destroying the derived object, already out of view, adds nothing either.
    later->GetComponent<MeshRenderer>()->SetEnabled(false);  // heard no more, then again
    later->GetComponent<MeshRenderer>()->SetEnabled(true);
    GameObject::DestroyImmediate(derived);
    RunFrames(1);
    EXPECT_TRUE(later->GetComponent<MeshRenderer>()->isVisible());
    EXPECT_EQ(testing_support::Journal(),
              (std::vector<std::string>{"invisible", "visible", "visible"}));
}

TEST_F(CullingTest, CameraCullingMaskHidesLayers) {
    GameObject* o = Cube({0, 0, 10}, 5);
    // Every bit set but the one for layer 5, so only that layer is hidden from this camera.
    camera->cullingMask = ~(1u << 5);
    RunFrames(1);
    EXPECT_FALSE(o->GetComponent<MeshRenderer>()->isVisible());
}

TEST_F(CullingTest, CullingGroupReportsSpheresChangingVisibility) {
    CullingGroup group;
    std::vector<std::pair<int, bool>> events;
    group.onStateChanged = [&](const CullingGroupEvent& e) {
        events.push_back({e.index, e.isVisible});
    };
    group.SetBoundingSpheres({{{0, 0, 10}, 1}, {{0, 0, -10}, 1}});
    RunFrames(1);
    EXPECT_TRUE(group.IsVisible(0));
    EXPECT_FALSE(group.IsVisible(1));
    // The spheres are changed in place, without setting them again; the next frame picks up the
    // new positions.
    group.spheres()[0].position = {0, 0, -20};
    group.spheres()[1].position = {0, 0, 20};
    RunFrames(1);
    // The second sphere starts out of view, which is no event, so the first frame reports only
    // sphere 0. The second frame then reports both changes.
    EXPECT_EQ(events, (std::vector<std::pair<int, bool>>{{0, true}, {0, false}, {1, true}}));
}

TEST_F(CullingTest, CullingGroupWithATargetCameraIgnoresOthers) {
    auto* other = GameObject::Create("back camera")->AddComponent<Camera>();
    other->transform().SetEulerAngles({0, 180, 0});
    CullingGroup group;
    group.SetBoundingSpheres({{{0, 0, -10}, 1}});
    // The back camera would see the sphere at z = -10, but with a target set only that camera's
    // view counts. Clearing the target brings the back camera in.
    group.SetTargetCamera(camera);
    RunFrames(1);
    EXPECT_FALSE(group.IsVisible(0));
    group.SetTargetCamera(nullptr);
    RunFrames(1);
    EXPECT_TRUE(group.IsVisible(0));
}

TEST_F(CullingTest, ABoxCoversTheScreenRectangleOfItsPartInFrontOfTheEye) {
    // The camera at the origin looks along +Z at a 1280x720 picture (60 degrees high).
    engine::platform::Screen::width = 1280;
    engine::platform::Screen::height = 720;
    struct Case {
        const char* name;
        glm::vec3 center, size;
        PixelRect expected;
    };
    // A 720 pixel picture 60 degrees high has 360 / tan(30) = 623.5 pixels per unit of x / z. For
    // the box ahead, 1 / 9 gives 69.3 pixels either side of the centre at (640, 360), hence 570 to
    // 710 and 290 to 430. For the one at the right edge, the leftmost point is on the far face: 16
    // / 21 gives 475, so it starts at 1115.
    const Case cases[] = {
        // Its near face, 9 m away, is what reaches furthest out.
        {"ahead", {0, 0, 10}, {2, 2, 2}, {570, 290, 710, 430}},
        {"behind the eye", {0, 0, -10}, {2, 2, 2}, {}},
        {"beside the picture", {-40, 0, 10}, {2, 2, 2}, {}},
        {"half beyond the right edge", {18, 0, 20}, {4, 2, 2}, {1115, 327, 1280, 393}},
        {"round the eye", {0, 0, 0.3f}, {2, 2, 2}, {0, 0, 1280, 720}},
        // Reaching behind the eye on the right: only its front part counts, from 2.5 m away
        // at its left edge to past the picture's right edge.
        {"through the near plane at the side", {3, 0, 0.5f}, {2, 2, 4}, {1139, 0, 1280, 720}},
    };
    // Taken after the screen size is set, so that the projection's aspect matches the 1280x720
    // given to ScreenRect.
    const glm::mat4 viewProjection = camera->viewProjectionMatrix();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PixelRect r =
            ScreenRect(Bounds::FromCenterSize(c.center, c.size), viewProjection, 1280, 720);
        EXPECT_EQ(r.empty(), c.expected.empty());
        // An empty rectangle has no corners worth comparing, and a mismatch has already been
        // reported by the check above.
        if (r.empty() || c.expected.empty()) continue;
        EXPECT_NEAR(r.x0, c.expected.x0, 1);
        EXPECT_NEAR(r.y0, c.expected.y0, 1);
        EXPECT_NEAR(r.x1, c.expected.x1, 1);
        EXPECT_NEAR(r.y1, c.expected.y1, 1);
    }
}

TEST_F(CullingTest, PixelRectanglesGrowToHoldOthersAndIgnoreEmptyOnes) {
    PixelRect r;
    r.Encapsulate({});
    EXPECT_TRUE(r.empty());
    r.Encapsulate({10, 20, 30, 40});
    // Only its left edge lies outside what is held, so x0 moves from 10 to 5 and the rest stays.
    r.Encapsulate({5, 30, 8, 32});
    r.Encapsulate({100, 0, 100, 50});  // no width: covers nothing
    EXPECT_EQ(r.x0, 5);
    EXPECT_EQ(r.y0, 20);
    EXPECT_EQ(r.x1, 30);
    EXPECT_EQ(r.y1, 40);
    // From x 5 to 30 and y 20 to 40, so 500 pixels. Had the rectangle without width counted, it
    // would have stretched x1 to 100 and y to 0 and 50.
    EXPECT_EQ(r.area(), 25 * 20);
}

}  // namespace
