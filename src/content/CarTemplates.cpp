/*
 * Registers one template for each row of kCars, named by its index from "Car 0" to "Car 10". The
 * builder turns a row's proportions into simple shapes: wheels on the ground, the body, a cabin or
 * cab, then the extras. The measures in a row are unscaled; the Model node enlarges the parts,
 * while the root stays unscaled and carries the markers, the Car component and the click glow.
 */
#include "content/CarTemplates.h"
#include "content/ClickAnimationsBuilder.h"

#include <array>
#include <string>

#include "content/Palette.h"
#include "content/Shapes.h"
#include "engine/World.h"
#include "traffic/Car.h"

namespace tk {

namespace {

constexpr float kCarScale = 1.35f;

// Cargo changes how the cabin is built; Taxi, Police, Spoiler and Stripes add parts to the usual
// one.
enum class Extra { None, Taxi, Police, Spoiler, Cargo, Stripes };

// A car in its own axes: z forward (nose at +length/2), y up, x across.
struct CarSpec {
    Color body;
    Color cabin;
    float length, width, height;
    // Outside Cargo, cabinOffset is the z of the cabin's middle, negative toward the tail. For
    // Cargo, 0.4 of it moves the cab back from the nose, and the cab has a fixed length, so
    // cabinLength plays no part.
    float cabinLength, cabinOffset, cabinHeight;
    Extra extra;
};

// A row's position is part of its template's name, so a row put in the middle renumbers the cars
// after it.
constexpr std::array<CarSpec, 11> kCars{{
    {Color::FromHex(0xE63946), palette::kGlass, 4.6f, 2.2f, 1.0f, 2.2f, -0.2f, 0.8f,
     Extra::None},  // red sedan
    {Color::FromHex(0x3A86FF), palette::kGlass, 4.0f, 2.1f, 1.1f, 2.0f, -0.5f, 0.8f,
     Extra::None},  // blue hatchback
    {Color::FromHex(0xFFC300), palette::kGlass, 4.6f, 2.2f, 1.0f, 2.2f, -0.2f, 0.8f, Extra::Taxi},  // taxi
    {Color::FromHex(0x2A9D8F), palette::kGlass, 4.8f, 2.3f, 1.4f, 2.8f, -0.4f, 0.9f,
     Extra::None},  // green SUV
    {Color::FromHex(0xF1F1F1), palette::kGlass, 5.4f, 2.3f, 1.9f, 1.2f, 1.9f, 0.1f,
     Extra::Cargo},  // white van
    {Color::FromHex(0xF77F00), palette::kGlass, 5.2f, 2.3f, 1.2f, 1.8f, 0.5f, 0.9f,
     Extra::Cargo},  // orange pickup
    {Color::FromHex(0x9B5DE5), palette::kGlass, 3.6f, 2.0f, 1.0f, 1.8f, -0.3f, 0.8f,
     Extra::None},  // purple compact
    {Color::FromHex(0x6C757D), palette::kGlass, 7.6f, 2.5f, 2.4f, 1.6f, 3.0f, 0.2f,
     Extra::Cargo},  // grey lorry
    {Color::FromHex(0xFFD700), Color::FromHex(0x222222), 5.0f, 2.3f, 0.8f, 1.8f, -0.6f, 0.55f,
     Extra::Spoiler},  // gold racer
    {Color::FromHex(0x1D3557), Color::FromHex(0xF1FAEE), 4.8f, 2.2f, 1.0f, 2.2f, -0.2f, 0.8f,
     Extra::Police},  // police
    {Color::FromHex(0x111111), Color::FromHex(0x8E7DBE), 7.8f, 2.3f, 1.0f, 4.2f, -0.6f, 0.8f,
     Extra::Stripes},  // limousine
}};

GameObject* BuildCar(World& world, int index) {
    const CarSpec& c = kCars[static_cast<std::size_t>(index)];
    GameObject* root = world.CreateObject("Car " + std::to_string(index));
    root->SetActive(false);
    // The template's forward (local z) points along the lane, world +x.
    root->transform.SetLocalEulerAngles({0, 90, 0});
    // The parts are laid out in a car's own proportions and scaled up to suit the 6.4-unit lanes.
    GameObject* model = AddNode(world, root, "Model");
    // The widest row, 2.5, becomes 3.375 and the longest, 7.8, becomes 10.53.
    model->transform.SetLocalScale(glm::vec3(kCarScale));
    const float half = c.length * 0.5f;
    const float wheelY = 0.45f;
    // Parts are placed by their middles. The red sedan's body is centred at 0.95 and reaches from
    // 0.45 to 1.45; its cabin, centred at 1.85, stands on that and ends at 2.25.
    const float bodyY = wheelY + c.height * 0.5f;
    AddShape(world, model, "Body", {0, bodyY, 0}, {c.width, c.height, c.length}, c.body);
    const float cabinY = wheelY + c.height + c.cabinHeight * 0.5f;
    if (c.extra == Extra::Cargo) {
        // Cab at the front, a box or bed behind it.
        AddShape(world, model, "Cab", {0, cabinY, half - c.cabinOffset * 0.4f - 1.0f},
                 {c.width * 0.96f, 1.0f, 1.6f}, c.body);
        // The cab's front face lies 0.8 ahead of its middle and the windscreen 0.82 ahead, so the
        // glass shows on the outside.
        AddShape(world, model, "Windscreen", {0, cabinY + 0.1f, half - c.cabinOffset * 0.4f - 0.18f},
                 {c.width * 0.9f, 0.7f, 0.06f}, palette::kGlass);
        AddShape(world, model, "Load", {0, wheelY + c.height + 0.05f, -0.8f},
                 {c.width * 0.9f, 0.1f, c.length * 0.5f}, Color::FromHex(0x9A8C7A));
    } else {
        AddShape(world, model, "Cabin", {0, cabinY, c.cabinOffset},
                 {c.width * 0.86f, c.cabinHeight, c.cabinLength}, c.cabin);
        AddShape(world, model, "Roof", {0, cabinY + c.cabinHeight * 0.5f + 0.05f, c.cabinOffset},
                 {c.width * 0.8f, 0.1f, c.cabinLength * 0.8f}, c.body);
    }
    for (int side = -1; side <= 1; side += 2) {
        for (int end = -1; end <= 1; end += 2) {
            // A wheel 0.9 high around y 0.45 touches the ground at 0. Each axle is 0.9 in from its
            // end of the car: z 1.4 and -1.4 for a length of 4.6.
            AddShape(world, model, "Wheel", {side * c.width * 0.48f, wheelY, end * (half - 0.9f)},
                     {0.35f, 0.9f, 0.9f}, palette::kTyre, MeshShape::Cylinder);
        }
        AddShape(world, model, "Headlight", {side * c.width * 0.32f, bodyY, half + 0.02f},
                 {0.4f, 0.25f, 0.06f}, Color::FromHex(0xFFF3B0));
    }
    // Just above the roof. The taxi's roof ends at 2.35 and topY is 2.4; its sign, 0.3 high and
    // raised by 0.15, has its underside at that level.
    const float topY = c.extra == Extra::Cargo ? cabinY + 0.55f : cabinY + c.cabinHeight * 0.5f + 0.15f;
    switch (c.extra) {
        case Extra::Taxi:
            AddShape(world, model, "Sign", {0, topY + 0.15f, c.cabinOffset}, {0.9f, 0.3f, 0.4f},
                     Color::FromHex(0x222222));
            break;
        case Extra::Police:
            AddShape(world, model, "Light Red", {-0.35f, topY + 0.15f, c.cabinOffset}, {0.6f, 0.3f, 0.4f},
                     Color::FromHex(0xFF2D2D));
            AddShape(world, model, "Light Blue", {0.35f, topY + 0.15f, c.cabinOffset}, {0.6f, 0.3f, 0.4f},
                     Color::FromHex(0x2D7DFF));
            break;
        case Extra::Spoiler:
            AddShape(world, model, "Spoiler", {0, bodyY + 0.8f, -half + 0.3f}, {c.width, 0.12f, 0.5f},
                     Color::FromHex(0x222222));
            // Raised by half its 0.02 thickness, so the stripe lies on the body's top face and
            // does not sink into it.
            AddShape(world, model, "Stripe", {0, bodyY + c.height * 0.5f + 0.01f, half * 0.5f},
                     {0.5f, 0.02f, half}, Color::FromHex(0x111111));
            break;
        case Extra::Stripes:
            // Wider than the body by 0.04, so the band stands out by 0.02 on each side and is not
            // hidden inside.
            AddShape(world, model, "Chrome", {0, bodyY, 0}, {c.width + 0.04f, 0.12f, c.length * 0.9f},
                     Color::FromHex(0xC0C0C0));
            break;
        default:
            break;
    }
    // The markers hang from the unscaled root, so the scale is applied by hand: the sedan's stand
    // at 3.105 and -3.105. Without it they would lie inside the enlarged car.
    AddNode(world, root, "Front", {0, 0, half * kCarScale});
    AddNode(world, root, "Back", {0, 0, -half * kCarScale});
    root->AddComponent<Car>();
    AddClickGlow(world, root, c.length * kCarScale);
    return root;
}

}  // namespace

void RegisterCarTemplates(World& world) {
    // The index is captured by value, because the builder is used after the loop variable is gone.
    for (int i = 0; i < static_cast<int>(kCars.size()); ++i)
        world.RegisterTemplate("Car " + std::to_string(i), [i](World& w) { return BuildCar(w, i); });
}

}  // namespace tk
