#pragma once

namespace tk {

class World;

// Registers "Car 0" … "Car 10": eight everyday cars and three rare special ones (8 to 10).
void RegisterCarTemplates(World& world);

}  // namespace tk
