/*
 * Checks that DrawableKinds tells what a component draws from its actual type, including a type
 * derived from a drawn one, and answers the same when asked again.
 */
#include <gtest/gtest.h>

#include "engine/Camera.h"
#include "engine/World.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "render/DrawableKinds.h"

namespace tk::testing {
namespace {

// A game component built on a drawn one is drawn like it.
class FlashingMesh : public MeshRenderer {};

TEST(DrawableKindsTest, TellsWhatEachComponentDrawsOnceAndThenByItsType) {
    World world(1);
    GameObject* o = world.CreateObject("Thing");
    // Held as plain Component pointers, so that the answer has to come from the object and not
    // from the declared type.
    const Component* mesh = o->AddComponent<MeshRenderer>();
    const Component* flashing = o->AddComponent<FlashingMesh>();
    const Component* sprite = o->AddComponent<SpriteRenderer>();
    const Component* sparks = o->AddComponent<ParticleSystem>();
    const Component* camera = o->AddComponent<Camera>();
    DrawableKinds kinds;
    // The same DrawableKinds serves both passes; one made inside the loop would have nothing
    // learnt to look up.
    for (int pass = 0; pass < 2; ++pass) {  // learnt, then looked up
        EXPECT_EQ(kinds.Of(*mesh), Drawable::Mesh);
        EXPECT_EQ(kinds.Of(*flashing), Drawable::Mesh);
        EXPECT_EQ(kinds.Of(*sprite), Drawable::Sprite);
        EXPECT_EQ(kinds.Of(*sparks), Drawable::Particles);
        EXPECT_EQ(kinds.Of(*camera), Drawable::None);
    }
}

}  // namespace
}  // namespace tk::testing
