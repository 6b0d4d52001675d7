/*
 * Drives a fully started game through the SDL side of the app: it saves and reads back a
 * screenshot, presses a button at its drawn place, hangs screenshots on the headless runner, and
 * runs the window loop on queued events. Each test calls Start() before touching the game. The
 * window tests push their events, SDL_QUIT last, before RunWindow, so the loop finds them waiting
 * and ends by itself.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/HeadlessRunner.h"
#include "app/sdl/Input.h"
#include "app/sdl/OffscreenRenderer.h"
#include "app/sdl/Screenshot.h"
#include "app/sdl/WindowApp.h"
#include "content/Palette.h"
#include "economy/BonusMultipliers.h"
#include "engine/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/RectTransform.h"
#include "platform/ScratchDirectory.h"
#include "render/PixelProbe.h"
#include "scenario/GameFixture.h"
#include "traffic/Car.h"

namespace tk::testing {
namespace {

// CarsOnScreen chooses the cars and PixelOfCar says where to look for each. Camera heights grow
// upwards while picture rows count down from the top, so both helpers work from WorldToScreenPoint
// but only PixelOfCar flips y.
class GameWindowTest : public GameFixture {
  protected:
    testing_support::ScratchDirectory dir;

    // The pointers belong to the game's world. Running the game further may move or remove cars,
    // so a list is good only for the moment it was taken.
    std::vector<Car*> CarsOnScreen() {
        std::vector<Car*> cars;
        for (const auto& o : game->world().objects()) {
            Car* car = o->GetComponent<Car>();
            // Only the lane cars: they are built with a body to look at.
            if (!car || !o->activeInHierarchy() || !o->FindDescendant("Body")) continue;
            const glm::vec3 s = game->world().mainCamera->WorldToScreenPoint(o->transform.position());
            // Clear of the interface at the top and bottom of the screen.
            if (s.x > 40 && s.x < 680 && s.y > 420 && s.y < 1000) cars.push_back(car);
        }
        return cars;
    }
    // Aims half a local unit above the body's origin, with the body's own scale and turn applied,
    // then flips the height into a row: a screen height of 1000 becomes row 280 of 1280.
    glm::ivec2 PixelOfCar(const Car& car) {
        const GameObject* body = car.gameObject().FindDescendant("Body");
        const glm::vec3 top = body->transform.TransformPoint({0, 0.5f, 0});
        const glm::vec3 s = game->world().mainCamera->WorldToScreenPoint(top);
        return {static_cast<int>(s.x), static_cast<int>(Camera::kScreenHeight - s.y)};
    }
};

TEST_F(GameWindowTest, AMinuteIntoTheGameTheScreenshotShowsCarsAndTheMoney) {
    Start();
    Run(60);
    const std::string file = (dir.Path() / "minute.png").string();
    std::string error;
    ASSERT_TRUE(SaveScreenshot(*game, file, &error)) << error;
    SDL_Surface* loaded = IMG_Load(file.c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    // Converting to RGBA32 fixes the bytes in memory as red, green, blue, alpha, which pixelAt
    // relies on. The conversion makes a new surface, so the loaded one is freed separately.
    const std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> picture(
        SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0), SDL_FreeSurface);
    SDL_FreeSurface(loaded);
    SDL_Surface* shot = picture.get();
    ASSERT_NE(shot, nullptr);
    ASSERT_EQ(shot->w, 720);
    ASSERT_EQ(shot->h, 1280);
    // Rows are stepped by pitch, in bytes, because SDL may pad a row beyond its width times four.
    auto pixelAt = [shot](int x, int y) {
        const auto* p = static_cast<const uint8_t*>(shot->pixels) + y * shot->pitch + x * 4;
        return Rgba8{p[0], p[1], p[2], p[3]};
    };

    const glm::vec4 money = Ui("moneyLabel").GetComponent<RectTransform>()->ScreenRect();
    EXPECT_GT(CountDiffering(pixelAt, money, ToRgba8(palette::kPanelLight)), 200)
        << "the money label's digits";

    // Each car, painted out of the picture, must change the pixels where it stood.
    const std::vector<Car*> cars = CarsOnScreen();
    // With no cars the last check would compare 0 with 0 and pass without having looked at
    // anything.
    ASSERT_FALSE(cars.empty()) << "a minute in, the open lane has traffic";
    std::vector<Rgba8> withCars;
    // The colours come from the saved screenshot, so they must be taken as the "before" side of
    // the comparison with the frame rendered below.
    for (Car* car : cars) withCars.push_back(pixelAt(PixelOfCar(*car).x, PixelOfCar(*car).y));
    // Only the meshes are hidden. The objects stay active and the game is not run in between, so
    // PixelOfCar gives the same pixels again.
    for (Car* car : cars)
        for (MeshRenderer* mesh : car->gameObject().GetComponentsInChildren<MeshRenderer>())
            mesh->visible = false;
    OffscreenRenderer offscreen;
    ASSERT_TRUE(offscreen.ok()) << offscreen.error();
    offscreen.RenderFrame(game->world(), &game->canvas());
    int changed = 0;
    for (std::size_t i = 0; i < cars.size(); ++i) {
        const glm::ivec2 p = PixelOfCar(*cars[i]);
        if (Distance(withCars[i], offscreen.PixelAt(p.x, p.y)) > 40) ++changed;
    }
    // At least half the cars must have changed their pixel: of 5 cars, 3 are enough (6 >= 5) and 2
    // are not (4 < 5).
    EXPECT_GE(changed * 2, static_cast<int>(cars.size())) << changed << " of " << cars.size() << " cars seen";
}

TEST_F(GameWindowTest, APressWhereTheTapButtonIsDrawnDoublesThePace) {
    Start();
    Run(1);
    const glm::vec4 r = Ui("clickerButton").GetComponent<RectTransform>()->ScreenRect();
    // The multiplier is static, so the test compares with the value just before the press instead
    // of a fixed number.
    const float before = BonusMultipliers::finalMultiplier;
    EXPECT_TRUE(PressAt(game->canvas(), {r.x + r.z * 0.5f, r.y + r.w * 0.5f}));
    EXPECT_FLOAT_EQ(BonusMultipliers::finalMultiplier, before * 2.0f);
}

TEST_F(GameWindowTest, TheSimulatorTakesScreenshotsThroughTheHook) {
    Start();
    HeadlessRunner runner(*game, clock);
    const std::string file = (dir.Path() / "end.png").string();
    // Check returns a value when something is wrong. This call has to come before
    // InstallScreenshotHook, as the same call afterwards must return nothing.
    EXPECT_TRUE(runner.Check(Script{}, file).has_value()) << "no pictures before the hook is installed";
    InstallScreenshotHook(runner);
    EXPECT_FALSE(runner.Check(Script{}, file).has_value());
    const HeadlessRunSummary summary = runner.Run(Script{}, 0.5, file);
    EXPECT_TRUE(summary.failures.empty());
    EXPECT_TRUE(std::filesystem::exists(file));
}

TEST_F(GameWindowTest, ClosingTheWindowQuitsTheGameWhichSaves) {
    // No display needed: SDL's dummy driver with the software renderer.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    Start();
    // Wipes what is stored after the start, so the keys found at the end must have been written by
    // the run or its quit.
    store.DeleteAll();
    // The event queue must be up before anything can be pushed. SDL counts subsystem users, so the
    // matching quit below gives back only this test's share.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // SDL_PushEvent returns 1 when the event is queued, 0 when it is filtered out and a negative
    // number on failure.
    ASSERT_EQ(SDL_PushEvent(&quit), 1) << SDL_GetError();
    WindowOptions options;
    options.seconds = 5;  // a safety net: the queued quit ends the run long before
    EXPECT_EQ(RunWindow(*game, options), 0);
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
    EXPECT_TRUE(store.HasKey("playerData"));
    EXPECT_TRUE(store.HasKey("scene_0"));
}

TEST_F(GameWindowTest, GoingToTheBackgroundAndBackPausesAndResumesOnce) {
    // The hint has to be set before SDL's video starts, since the driver is chosen then.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    Start();
    store.DeleteAll();
    std::vector<bool> heard;
    game->lifecycle().OnPause([&heard](bool paused) { heard.push_back(paused); });
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    // A phone sends both the "will" and the "did" of each move.
    for (SDL_EventType type : {SDL_APP_WILLENTERBACKGROUND, SDL_APP_DIDENTERBACKGROUND,
                               SDL_APP_WILLENTERFOREGROUND, SDL_APP_DIDENTERFOREGROUND, SDL_QUIT}) {
        SDL_Event e{};
        e.type = type;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    WindowOptions options;
    options.seconds = 5;
    EXPECT_EQ(RunWindow(*game, options), 0);
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
    // Four lifecycle events leave two notices: one pause and one resume. The second event of each
    // pair must not be heard again.
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));
}

}  // namespace
}  // namespace tk::testing
