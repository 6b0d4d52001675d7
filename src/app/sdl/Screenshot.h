#pragma once

#include <string>

#include "app/HeadlessRunner.h"
#include "render/ScreenFit.h"

struct SDL_Renderer;

namespace tk {

class FrameComposer;
class Game;
class GameObject;
class World;

// Draws one frame of the game as it stands into a picture of the game's screen and writes it as PNG. While a
// window is open it draws with the window's renderer into a texture of that size; otherwise (the
// simulator) with the software renderer into memory, which needs no display. False, with a reason
// in `error`, when the picture could not be made or written.
bool SaveScreenshot(Game& game, const std::string& pngFile, std::string* error);
bool SaveScreenshot(const World& world, const GameObject* canvas, const std::string& pngFile,
                    std::string* error, const ScreenFit& screen = ScreenFit::Reference());

// Lets the simulator's `--screenshot FILE` and `screenshot FILE` lines take pictures; a failure is
// also written to the log.
void InstallScreenshotHook(HeadlessRunner& runner);

// The open window's renderer, used by SaveScreenshot while it is set. RunWindow sets and clears it.
void AttachWindowScreenshotTarget(SDL_Renderer* renderer, FrameComposer* composer);
void DetachWindowScreenshotTarget();

}  // namespace tk
