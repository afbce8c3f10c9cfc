// The lens flare: its discs follow the camera's view of the source, fade towards the edge of
// the view and hide when the source is behind, off screen, occluded or the camera is gone.
#include "engine/render/lens_flare.h"
#include "engine/core/engine.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "tests/support/engine_test.h"

#include <gtest/gtest.h>

namespace {

using namespace engine::render;
using engine::core::GameObject;

class LensFlareTest : public testing_support::EngineTest {
  protected:
    // The flare is left without a camera here; each test gives it one through SetCamera.
    void SetUp() override {
        EngineTest::SetUp();
        engine::platform::Screen::hasDisplay = false;
        camera = GameObject::Create("camera")->AddComponent<Camera>();
        flare = GameObject::Create("sun")->AddComponent<LensFlare>();
    }
    static void Frame() { engine::core::Engine::Frame(1.0f / 60); }
    // The flare keeps its discs as child objects of its own transform, so they are collected
    // afresh from there on each call.
    std::vector<GameObject*> Discs() const {
        std::vector<GameObject*> out;
        for (int i = 0; i < flare->transform().childCount(); ++i)
            out.push_back(&flare->transform().GetChild(i)->gameObject());
        return out;
    }
    // Counts discs by their own active flag, so one that exists but is switched off is not shown.
    int Shown() const {
        int n = 0;
        for (GameObject* d : Discs()) n += d->activeSelf();
        return n;
    }
    Camera* camera = nullptr;
    LensFlare* flare = nullptr;
};

TEST_F(LensFlareTest, ShowsOnlyWhileItsCameraSeesTheSource) {
    struct Case {
        const char* name;
        glm::vec3 source;
        bool withCamera, occluded;
        bool shown;
    };
    // One flare goes through all rows in turn, so hiding and showing again are both covered. The
    // source far off to the side is 76 degrees from the view axis (2000 across, 500 deep), the one
    // a little aside about 11 degrees across.
    const Case cases[] = {
        {"ahead, in the middle", {0, 0, 500}, true, false, true},
        {"ahead, a little aside", {100, 80, 500}, true, false, true},
        {"behind the camera", {0, 0, -500}, true, false, false},
        {"far off to the side", {2000, 0, 500}, true, false, false},
        {"behind a hill", {0, 0, 500}, true, true, false},
        {"no camera given", {0, 0, 500}, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        flare->transform().SetPosition(c.source);
        flare->SetCamera(c.withCamera ? camera : nullptr);
        // Ignores both points and answers from the row, so no hill has to be built to block the
        // view.
        flare->occluded = [&](const glm::vec3&, const glm::vec3&) { return c.occluded; };
        Frame();
        // All or nothing: one active disc for each element, or none.
        EXPECT_EQ(Shown(), c.shown ? static_cast<int>(flare->elements.size()) : 0);
        EXPECT_EQ(flare->strength() > 0, c.shown);
    }
}

TEST_F(LensFlareTest, DiscsLieOnTheLineThroughTheViewsCentreAndFadeTowardsTheEdge) {
    flare->SetCamera(camera);
    flare->transform().SetPosition({0, 0, 500});
    Frame();
    const float centred = flare->strength();
    for (GameObject* d : Discs()) {  // the source straight ahead: every disc on the axis
        EXPECT_NEAR(d->transform().position().x, 0, 1e-4f);
        EXPECT_NEAR(d->transform().position().y, 0, 1e-4f);
    }
    // 150 across at 500 deep is 16.7 degrees off the axis: still in view, but nearer its edge, so
    // weaker than the centred strength kept above.
    flare->transform().SetPosition({150, 0, 500});
    Frame();
    EXPECT_LT(flare->strength(), centred);
    // The camera is at the origin looking along +Z, so the sign of a disc's x tells which side of
    // the view's centre it is on.
    const std::vector<GameObject*> discs = Discs();
    // The first sits on the source's side, the mirrored ones beyond the centre on the other.
    EXPECT_GT(discs.front()->transform().position().x, 0);
    EXPECT_LT(discs.back()->transform().position().x, 0);
}

TEST_F(LensFlareTest, ADisabledOrDestroyedCameraHidesTheFlareWithoutTouchingIt) {
    flare->SetCamera(camera);
    flare->transform().SetPosition({0, 0, 500});
    Frame();
    ASSERT_GT(Shown(), 0);
    camera->SetEnabled(false);
    Frame();
    EXPECT_EQ(Shown(), 0);
    // SetCamera is not called again: the flare keeps its camera while that is disabled and shows
    // again once it is enabled.
    camera->SetEnabled(true);
    Frame();
    EXPECT_GT(Shown(), 0);
    // The flare is not told that its camera is gone; the next frame has to find that out and hide
    // the discs.
    GameObject::DestroyImmediate(&camera->gameObject());
    Frame();
    EXPECT_EQ(Shown(), 0);
}

}  // namespace
