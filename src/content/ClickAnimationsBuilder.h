#pragma once

namespace tk {

class GameObject;
class World;
struct GameScene;

// The sparks over every gate while the player keeps tapping.
void BuildClickAnimations(GameScene& scene);

// The extra sprite of a car template, lit while the player keeps tapping: a glow under a car of
// this length (along its own z).
void AddClickGlow(World& world, GameObject* car, float length);

}  // namespace tk
