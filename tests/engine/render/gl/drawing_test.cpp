// What reaches the screen: the demo slope under its sky, fog by distance, snapshots into
// render textures, cull distances, post effects, blob shadows and the UI list.
#include "content/demos/render_demo.h"
#include "engine/core/core.h"
#include "engine/render/blob_shadow.h"
#include "engine/render/camera.h"
#include "engine/render/capture.h"
#include "engine/render/lens_flare.h"
#include "engine/render/material.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_settings.h"
#include "engine/render/render_system.h"
#include "engine/render/render_texture.h"
#include "engine/render/texture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/font.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "tests/engine/render/gl/render_test.h"

#include <epoxy/gl.h>
#include <gtest/gtest.h>

namespace {

using namespace engine::render;
using engine::core::GameObject;
using engine::platform::Image;
using render_test::Average;
using render_test::Pixel;

class DrawingTest : public render_test::RenderTest {
  protected:
    // A camera at the origin looking along +Z over a plain background.
    Camera* PlainCamera(const glm::vec4& background = {0, 0, 0, 1}) {
        auto* cam = GameObject::Create("camera")->AddComponent<Camera>();
        cam->clearFlags = ClearFlags::SolidColor;
        cam->backgroundColor = background;
        cam->farClipPlane = 200.0f;
        return cam;
    }
    GameObject* Box(const glm::vec3& at, const glm::vec3& size, std::shared_ptr<Material> m,
                    int layer = 0) {
        MeshBuilder b;
        b.AddBox({0, 0, 0}, size, glm::vec4(1));
        GameObject* o = GameObject::Create("box");
        o->SetLayer(layer);
        o->transform().SetPosition(at);
        o->AddComponent<MeshRenderer>(b.Build(), std::move(m));
        return o;
    }
    static float Distance(const glm::vec3& a, const glm::vec3& b) { return glm::length(a - b); }
};

TEST_F(DrawingTest, DemoSlopeLiesUnderItsSky) {
    content::demos::RegisterRenderDemo();
    engine::core::SceneManager::LoadScene("render-demo");
    const Image frame = DrawFrames(5);
    engine::platform::WritePng(render_test::OutputPath("render_demo.png"), frame);
    const RenderSettings& look = RenderSettings::Active();

    const glm::vec3 sky = Average(frame, 0, 0, 1280, 60);
    EXPECT_GT(sky.b, sky.r + 0.1f) << "a blue sky across the top";
    EXPECT_LT(Distance(sky, look.skyTop), 0.25f);

    const glm::vec3 snow = Average(frame, 440, 640, 840, 720);
    EXPECT_GT(snow.r, 0.7f) << "bright snow under the camera";
    EXPECT_GT(snow.b, 0.75f);
    EXPECT_LT(snow.b - snow.r, 0.15f) << "white-blue, not sky blue";

    int sledgeRed = 0;  // the red sledge in the lower middle of the view
    for (int y = 300; y < 700; y += 2)
        for (int x = 440; x < 840; x += 2) {
            const glm::vec3 p = Pixel(frame, x, y);
            if (p.r > p.g + 0.3f && p.r > p.b + 0.3f) ++sledgeRed;
        }
    EXPECT_GT(sledgeRed, 50);
}

TEST_F(DrawingTest, FogPullsFarObjectsTowardsTheFogColour) {
    RenderSettings& look = RenderSettings::Active();
    look.fogColor = {0.2f, 0.4f, 0.9f};
    look.fogStart = 5.0f;
    look.fogEnd = 100.0f;
    PlainCamera();
    auto red = std::make_shared<Material>(ShaderKind::Unlit, glm::vec4(1, 0, 0, 1));
    Box({-2, 0, 10}, glm::vec3(2), red);
    Box({20, 0, 80}, glm::vec3(12), red);
    const Image frame = DrawFrames(1);
    // Project both box centres to find them on screen.
    Camera* cam = Camera::main();
    auto onScreen = [&](const glm::vec3& p) {
        const glm::vec4 c = cam->viewProjectionMatrix() * glm::vec4(p, 1);
        return Pixel(frame, static_cast<int>((c.x / c.w * 0.5f + 0.5f) * 1279),
                     static_cast<int>((0.5f - c.y / c.w * 0.5f) * 719));
    };
    const glm::vec3 nearColor = onScreen({-2, 0, 10}), farColor = onScreen({20, 0, 80});
    EXPECT_GT(nearColor.r, 0.8f);
    EXPECT_LT(Distance(farColor, look.fogColor), Distance(nearColor, look.fogColor) - 0.3f);
}

TEST_F(DrawingTest, CameraRendersASnapshotIntoA512Texture) {
    Camera* cam = PlainCamera({0, 1, 0, 1});
    Box({0, 0, 5}, glm::vec3(2),
        std::make_shared<Material>(ShaderKind::Unlit, glm::vec4(1, 0, 0, 1)));
    cam->SetEnabled(false);  // snapshots render on demand only
    cam->targetTexture = std::make_shared<RenderTexture>(512, 512);
    cam->Render();
    const Image shot = cam->targetTexture->ReadPixels();
    ASSERT_EQ(shot.width, 512);
    ASSERT_EQ(shot.height, 512);
    EXPECT_EQ(Pixel(shot, 256, 256), glm::vec3(1, 0, 0));
    EXPECT_EQ(Pixel(shot, 5, 5), glm::vec3(0, 1, 0));

    const std::string path = render_test::OutputPath("snapshot.png");
    ASSERT_TRUE(Capture::Write(*cam->targetTexture, path));
    Image back;
    ASSERT_TRUE(engine::platform::ReadPng(path, back));
    EXPECT_EQ(back.width, 512);
    // The back buffer was not touched by the snapshot.
    EXPECT_EQ(Pixel(Capture::BackBuffer(), 640, 360), glm::vec3(0, 0, 0));
}

// A snapshot taken from the drawn frame: the centre square of the view, without the UI, and
// only in the frame it was asked for.
TEST_F(DrawingTest, ACopyOfTheFrameTakesTheCentreOfTheViewWithoutTheUi) {
    PlainCamera({0, 1, 0, 1});
    Box({0, 0, 5}, glm::vec3(1),
        std::make_shared<Material>(ShaderKind::Unlit, glm::vec4(1, 0, 0, 1)));
    auto copy = std::make_shared<RenderTexture>(512, 512);
    RenderSystem::Get().CopyFrame(copy);
    RenderSystem::Get().ui().AddQuad(nullptr, {0, 0}, {1280, 720}, {0, 0}, {1, 1},
                                     glm::vec4(0, 0, 1, 1));  // over all
    const Image frame = DrawFrames(1);
    EXPECT_EQ(Pixel(frame, 640, 360), glm::vec3(0, 0, 1)) << "the UI covers the screen";
    const Image shot = copy->ReadPixels();
    ASSERT_EQ(shot.width, 512);
    EXPECT_EQ(Pixel(shot, 256, 256), glm::vec3(1, 0, 0));
    EXPECT_EQ(Pixel(shot, 5, 5), glm::vec3(0, 1, 0));
    // The whole height of the view, scaled: the box neither fills the copy nor vanishes.
    int redRows = 0;
    for (int y = 0; y < 512; ++y) redRows += Pixel(shot, 256, y) == glm::vec3(1, 0, 0);
    EXPECT_GT(redRows, 20);
    EXPECT_LT(redRows, 300);
    // Not asked again: the next frame leaves the copy as it was.
    Box({0, 0, 4}, glm::vec3(3),
        std::make_shared<Material>(ShaderKind::Unlit, glm::vec4(1, 1, 0, 1)));
    DrawFrames(1);
    EXPECT_EQ(Pixel(copy->ReadPixels(), 256, 256), glm::vec3(1, 0, 0));
}

// Scenery far down the track is made ready with the level: uploading it when it first comes
// into view would cost a frame in the middle of a ride.
TEST_F(DrawingTest, ARendererIsUploadedInTheFrameItArrivesSeenOrNot) {
    PlainCamera();
    auto white = std::make_shared<Material>(ShaderKind::Unlit);
    GameObject* behind = Box({0, 0, -20}, glm::vec3(1), white);
    GameObject* beyond = Box({0, 0, 500}, glm::vec3(1), white);  // past the far clip
    DrawFrames(1);
    for (GameObject* o : {behind, beyond})
        EXPECT_TRUE(o->GetComponent<MeshRenderer>()->mesh->uploaded())
            << o->transform().position().z;
}

TEST_F(DrawingTest, LayerCullDistanceKeepsFarObjectsOffScreen) {
    Camera* cam = PlainCamera();
    cam->layerCullDistances[12] = 15.0f;
    auto white = std::make_shared<Material>(ShaderKind::Unlit);
    Box({-3, 0, 10}, glm::vec3(2), white, 12);
    Box({3, 0, 30}, glm::vec3(4), white, 12);
    const Image frame = DrawFrames(1);
    auto at = [&](const glm::vec3& p) {
        const glm::vec4 c = cam->viewProjectionMatrix() * glm::vec4(p, 1);
        return Pixel(frame, static_cast<int>((c.x / c.w * 0.5f + 0.5f) * 1279),
                     static_cast<int>((0.5f - c.y / c.w * 0.5f) * 719));
    };
    EXPECT_EQ(at({-3, 0, 10}), glm::vec3(1));
    EXPECT_EQ(at({3, 0, 30}), glm::vec3(0));
}

TEST_F(DrawingTest, BloomSpreadsLightAroundGlowingObjectsOnlyWithAndWithoutMsaa) {
    struct Case {
        bool bloom, msaa;
        float glow;  // of the white box's material: white snow has none
    };
    auto glowAround = [&](const Case& c) {
        engine::core::Engine::Reset();
        SetUp();
        Camera* cam = PlainCamera();
        cam->bloom = c.bloom;
        cam->allowMSAA = c.msaa;
        cam->bloomSettings.threshold = 0.5f;
        cam->bloomSettings.intensity = 1.0f;
        auto white = std::make_shared<Material>(ShaderKind::Unlit, glm::vec4(1));
        white->glow = c.glow;
        Box({0, 0, 10}, glm::vec3(1), white);
        // Something see-through in front must not make the box glow or stop it glowing.
        auto veil = std::make_shared<Material>(ShaderKind::Unlit, glm::vec4(1, 1, 1, 0.3f));
        veil->blend = BlendMode::Alpha;
        Box({3, 0, 9}, glm::vec3(1), veil);
        const Image frame = DrawFrames(1);
        EXPECT_GT(Pixel(frame, 640, 360).r, 0.95f) << "the object itself";
        return Average(frame, 676, 350, 684, 370).r;  // a little right of the box's edge
    };
    const float plain = glowAround({false, false, 1});
    EXPECT_LT(plain, 0.01f);
    for (const Case c : {Case{true, false, 1}, Case{true, true, 1}})
        EXPECT_GT(glowAround(c), plain + 0.03f);
    EXPECT_LT(glowAround({false, true, 1}), 0.01f);  // MSAA alone adds no glow
    EXPECT_LT(glowAround({true, false, 0}), 0.01f);  // bright but not a light: no haze
}

// The glow is worked out only inside the rectangle the lights can reach: a lamp's halo must
// not depend on how far that rectangle stretches, an opaque thing in front must hide the light
// behind it, and the picture stays opaque.
TEST_F(DrawingTest, BloomRoundALampIsTheSameWhateverElseGlowsAndStopsAtWhatHidesIt) {
    enum Extra { kNothing, kFarLamp, kScreen };
    auto frame = [&](bool msaa, bool bloom, Extra extra) {
        engine::core::Engine::Reset();
        SetUp();
        Camera* cam = PlainCamera();
        cam->bloom = bloom;
        cam->allowMSAA = msaa;
        cam->bloomSettings.threshold = 0.5f;
        cam->bloomSettings.intensity = 1.0f;
        auto lamp = std::make_shared<Material>(ShaderKind::Unlit, glm::vec4(1));
        lamp->glow = 1;
        Box({0, 0, 10}, glm::vec3(1), lamp);
        if (extra == kFarLamp) Box({-14, 7, 20}, glm::vec3(1), lamp);  // up in a corner
        if (extra == kScreen)
            Box({0, 0, 6}, glm::vec3(1.5f),
                std::make_shared<Material>(ShaderKind::Unlit, glm::vec4(0.9f, 0.9f, 0.9f, 1)));
        return DrawFrames(1);
    };
    // Channel difference at most, over the lamp and well beyond its halo.
    auto maxDifference = [](const Image& a, const Image& b) {
        int most = 0;
        for (int y = 240; y < 480; ++y)
            for (int x = 520; x < 760; ++x)
                for (int c = 0; c < 3; ++c) {
                    const size_t i = (static_cast<size_t>(y) * a.width + x) * 4 + c;
                    most = std::max(most, std::abs(a.rgba[i] - b.rgba[i]));
                }
        return most;
    };
    for (const bool msaa : {false, true}) {
        SCOPED_TRACE(msaa ? "MSAA" : "no MSAA");
        const Image alone = frame(msaa, true, kNothing);
        EXPECT_GT(Average(alone, 676, 350, 684, 370).r, 0.03f) << "the lamp has a halo";
        EXPECT_LE(maxDifference(alone, frame(msaa, true, kFarLamp)), 1);
        EXPECT_LE(maxDifference(frame(msaa, false, kScreen), frame(msaa, true, kScreen)), 1)
            << "a lamp out of sight lights nothing";
        for (size_t i = 3; i < alone.rgba.size(); i += 4) ASSERT_EQ(alone.rgba[i], 255) << i / 4;
    }
}

TEST_F(DrawingTest, AMeshOnlyTheRendererReadsKeepsNoArraysAndStillDraws) {
    struct Case {
        const char* name;
        bool readable;
    };
    for (const Case c : {Case{"readable", true}, Case{"drawn only", false}}) {
        SCOPED_TRACE(c.name);
        engine::core::Engine::Reset();
        SetUp();
        PlainCamera();
        MeshBuilder b;
        b.AddBox({0, 0, 0}, glm::vec3(1), glm::vec4(1));
        auto mesh = b.Build();
        mesh->readable = c.readable;
        mesh->Apply();
        const size_t vertices = mesh->vertexCount(), indices = mesh->indexCount();
        const Bounds bounds = mesh->bounds();
        GameObject* o = GameObject::Create("box");
        o->transform().SetPosition({0, 0, 10});
        o->AddComponent<MeshRenderer>(mesh, std::make_shared<Material>(ShaderKind::Unlit));
        const Image frame = DrawFrames(2);
        EXPECT_GT(Pixel(frame, 640, 360).r, 0.95f) << "drawn from the driver's copy";
        EXPECT_EQ(mesh->positions.empty(), !c.readable);
        EXPECT_EQ(mesh->indices.empty(), !c.readable);
        EXPECT_EQ(mesh->vertexCount(), vertices);
        EXPECT_EQ(mesh->indexCount(), indices);
        EXPECT_EQ(mesh->bounds().max, bounds.max);
        // A particle shape on it emits from its origin instead of reading freed arrays.
        auto* ps = GameObject::Create("sparks")->AddComponent<ParticleSystem>();
        ps->shape.type = ParticleShapeType::MeshSurface;
        ps->shape.mesh = mesh;
        ps->bursts.push_back({0, 5, 1, 0.01f});
        ps->Play();
        DrawFrames(1);
        EXPECT_EQ(ps->particleCount(), 5);
    }
}

// A spark the camera flies through would cover the view with a smudge: right before the lens
// it is not drawn at all, a little further it is faint, and at riding distance it is whole.
TEST_F(DrawingTest, AParticleFadesOutAsItNearsTheLens) {
    struct Case {
        float depth;
        float minBrightness, maxBrightness;
    };
    for (const Case c :
         {Case{0.4f, 0.0f, 0.01f}, Case{1.2f, 0.05f, 0.6f}, Case{5.0f, 0.8f, 1.0f}}) {
        SCOPED_TRACE(c.depth);
        engine::core::Engine::Reset();
        SetUp();
        RenderSettings::Active().fog = false;
        PlainCamera();
        auto* ps = GameObject::Create("spark")->AddComponent<ParticleSystem>();
        ps->transform().SetPosition({0, 0, c.depth});
        ps->shape.type = ParticleShapeType::Point;
        ps->startSpeed = 0.0f;
        ps->startSize = 0.2f * c.depth;  // the same size on screen at every depth
        ps->startLifetime = 10.0f;
        ps->rateOverTime = 0;
        ps->bursts.push_back({0, 1, 1, 0.01f});
        ps->Play();
        const float r = Pixel(DrawFrames(2), 640, 360).r;
        EXPECT_GE(r, c.minBrightness);
        EXPECT_LE(r, c.maxBrightness);
    }
}

// Guards against the driver's compact vertex format losing a colour channel, swapping
// channels or turning a normal: each colour comes back within a step of 1/255, and a face
// takes the sun only on its own side.
TEST_F(DrawingTest, VertexColoursAndNormalsSurviveTheDriversFormat) {
    for (const glm::vec4 colour : {glm::vec4(1, 0, 0, 1), glm::vec4(0, 1, 0, 1),
                                   glm::vec4(0, 0, 1, 1), glm::vec4(0.5f, 0.25f, 0.75f, 1)}) {
        SCOPED_TRACE(testing::PrintToString(glm::vec3(colour)));
        engine::core::Engine::Reset();
        SetUp();
        RenderSettings::Active().fog = false;
        PlainCamera();
        MeshBuilder b;
        b.AddBox({0, 0, 0}, glm::vec3(1), colour);
        GameObject* o = GameObject::Create("box");
        o->transform().SetPosition({0, 0, 10});
        o->AddComponent<MeshRenderer>(b.Build(), std::make_shared<Material>(ShaderKind::Unlit));
        const glm::vec3 got = Pixel(DrawFrames(1), 640, 360);
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(got[k], colour[k], 1.5f / 255) << k;
    }
    // The sun straight ahead of the camera's facing face, then behind it.
    float lit[2];
    for (int side = 0; side < 2; ++side) {
        engine::core::Engine::Reset();
        SetUp();
        RenderSettings& s = RenderSettings::Active();
        s.fog = false;
        s.sunDirection = side == 0 ? glm::vec3(0, 0, 1) : glm::vec3(0, 0, -1);
        PlainCamera();
        Box({0, 0, 10}, glm::vec3(1), std::make_shared<Material>(ShaderKind::Lit));
        lit[side] = Pixel(DrawFrames(1), 640, 360).r;
    }
    EXPECT_GT(lit[0], lit[1] + 0.2f) << "the face towards the camera meets the sun only from there";
}

TEST_F(DrawingTest, BlobShadowDarkensTheGroundBelowOnly) {
    auto* cam = PlainCamera();
    cam->transform().SetPosition({0, 6, -2});
    cam->transform().SetEulerAngles({60, 0, 0});
    auto ground = std::make_shared<Material>(ShaderKind::Unlit, glm::vec4(1));
    Box({0, -0.5f, 8}, {40, 1, 40}, ground);
    GameObject* flyer = GameObject::Create("flyer");
    flyer->transform().SetPosition({0, 1, 6});
    flyer->AddComponent<BlobShadow>()->opacity = 0.6f;
    const Image frame = DrawFrames(1);
    auto at = [&](const glm::vec3& p) {
        const glm::vec4 c = cam->viewProjectionMatrix() * glm::vec4(p, 1);
        return Pixel(frame, static_cast<int>((c.x / c.w * 0.5f + 0.5f) * 1279),
                     static_cast<int>((0.5f - c.y / c.w * 0.5f) * 719));
    };
    EXPECT_LT(at({0, 0, 6}).r, 0.6f);
    EXPECT_GT(at({4, 0, 6}).r, 0.99f);
}

TEST_F(DrawingTest, UiQuadsDrawOnTopAndClipToTheirScissor) {
    PlainCamera({0, 0, 1, 1});
    std::vector<uint8_t> px(2 * 2 * 4, 255);
    px[2 * 4] = 0;  // top-left texel (rows run bottom up) without red: cyan
    auto texture = std::make_shared<Texture>(2, 2, px, TextureFilter::Nearest);
    UiDrawList& ui = RenderSystem::Get().ui();
    // Pixels from the bottom left: each quad spans rows 100-300 from the top of the 720 frame.
    const glm::vec4 white(1);
    ui.AddQuad(nullptr, {100, 420}, {300, 620}, {0, 0}, {1, 1}, white);
    ui.SetClip(engine::platform::Rect{400, 420, 50, 200});
    ui.AddQuad(nullptr, {400, 420}, {600, 620}, {0, 0}, {1, 1}, glm::vec4(1, 0, 0, 1));
    ui.SetClip(std::nullopt);
    ui.AddQuad(texture.get(), {700, 420}, {900, 620}, {0, 0}, {1, 1}, white);
    const Image frame = DrawFrames(1);
    EXPECT_EQ(Pixel(frame, 150, 150), glm::vec3(1));
    EXPECT_EQ(Pixel(frame, 420, 150), glm::vec3(1, 0, 0));
    EXPECT_EQ(Pixel(frame, 500, 150), glm::vec3(0, 0, 1)) << "clipped away";
    EXPECT_EQ(Pixel(frame, 720, 120), glm::vec3(0, 1, 1)) << "top-left texel at the top left";
    EXPECT_EQ(Pixel(frame, 880, 280), glm::vec3(1, 1, 1));
    EXPECT_TRUE(ui.empty()) << "the list is cleared after drawing";
}

// The flare's discs reach the screen: a glow where the source shows, over a black sky, and
// nothing once the source is behind the camera.
TEST_F(DrawingTest, ALensFlareGlowsOnTheLineThroughTheCentre) {
    Camera* cam = PlainCamera();
    auto* flare = GameObject::Create("sun")->AddComponent<LensFlare>();
    flare->SetCamera(cam);
    flare->transform().SetPosition({250, 140, 500});  // up and to the right of the view
    const Image lit = DrawFrames(1);
    engine::platform::WritePng(render_test::OutputPath("lens_flare.png"), lit);
    const glm::vec4 c = cam->viewProjectionMatrix() * glm::vec4(250, 140, 500, 1);
    const int sx = static_cast<int>((c.x / c.w * 0.5f + 0.5f) * 1279);
    const int sy = static_cast<int>((0.5f - c.y / c.w * 0.5f) * 719);
    const glm::vec3 atSource = Pixel(lit, sx, sy);
    EXPECT_GT(atSource.r + atSource.g + atSource.b, 0.6f);
    EXPECT_LT(Average(lit, 0, 0, 80, 80).r, 0.02f) << "the corner away from the line stays dark";
    flare->transform().SetPosition({0, 0, -500});
    const Image behind = DrawFrames(1);
    const glm::vec3 none = Pixel(behind, sx, sy);
    EXPECT_LT(none.r + none.g + none.b, 0.02f);
}

// A glyph added to an atlas sends only its rectangle; the picture on the GPU must then hold the
// new rows and still every other one, also when changes pile up between two uploads and when a
// whole change follows.
TEST_F(DrawingTest, ChangedRowsReachTheGpuAndTheOtherRowsStay) {
    constexpr int kSize = 8;
    Texture texture(kSize, kSize, std::vector<uint8_t>(kSize * kSize * 4, 10));
    texture.handle();
    auto gpuRow = [&](int row) {
        std::vector<uint8_t> all(kSize * kSize * 4);
        glBindTexture(GL_TEXTURE_2D, texture.handle());
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, all.data());
        return int(all[size_t(row) * kSize * 4]);
    };
    struct Case {
        const char* what;
        std::vector<std::pair<int, uint8_t>> rows;  // row, new value; row -1: all of them
        std::vector<int> expected;                  // every row's value on the GPU after
    };
    const Case cases[] = {
        {"one row", {{3, 50}}, {10, 10, 10, 50, 10, 10, 10, 10}},
        {"two apart", {{1, 60}, {6, 70}}, {10, 60, 10, 50, 10, 10, 70, 10}},
        {"whole picture", {{-1, 20}, {2, 90}}, {20, 20, 90, 20, 20, 20, 20, 20}},
    };
    for (const Case& c : cases) {
        for (auto [row, value] : c.rows) {
            if (row < 0) {
                std::fill(texture.pixels().begin(), texture.pixels().end(), value);
                texture.Changed();
                continue;
            }
            for (int x = 0; x < kSize; ++x) texture.At(x, row)[0] = value;
            texture.Changed(0, row, kSize, 1);
        }
        for (int row = 0; row < kSize; ++row)
            EXPECT_EQ(gpuRow(row), c.expected[size_t(row)]) << c.what << " row " << row;
    }
}

// A screen hidden while the scene loads is warmed up with the rest: its letters are in the
// font's atlas before it first shows, so showing it draws no new letter.
TEST_F(DrawingTest, AWarmedUpHiddenScreenShowsWithoutNewLetters) {
    using namespace engine::ui;
    Fonts::Register("regular", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    auto inkIn = [](const std::shared_ptr<Texture>& atlas) {
        size_t ink = 0;
        const size_t step = size_t(atlas->bytesPerPixel());
        for (size_t i = step - 1; i < atlas->pixels().size(); i += step)
            ink += atlas->pixels()[i] != 0;
        return ink;
    };
    GameObject* root = GameObject::Create("canvas");
    root->AddComponent<Canvas>();
    root->AddComponent<RectTransform>();
    GameObject* screen = GameObject::Create("results", &root->transform());
    screen->AddComponent<RectTransform>();
    GameObject* label = GameObject::Create("label", &screen->transform());
    label->AddComponent<RectTransform>()->sizeDelta = {600, 120};
    auto* text = label->AddComponent<Text>();
    text->fontSize = 57;  // a size no other test draws, so its letters are new here
    text->SetText("Ωψ ξ");
    screen->SetActive(false);
    const auto font = Fonts::Find("regular");
    ASSERT_TRUE(font);
    const size_t before = inkIn(font->atlas());
    UISystem::Get().WarmUp();
    const size_t warmed = inkIn(font->atlas());
    EXPECT_GT(warmed, before) << "the hidden text's letters are drawn into the atlas";
    screen->SetActive(true);
    DrawFrames(1);
    EXPECT_EQ(inkIn(font->atlas()), warmed) << "showing it adds no letter";
}

}  // namespace
