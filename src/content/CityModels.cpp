/*
 * Builds the city's models out of simple coloured shapes, choosing the form by the look's style.
 * BuildStage hands over to one function a style, and each of these builds a small, a middle or a
 * tall building. Heights are measured from the parent's origin on the ground, so a shape of height
 * h that stands on the ground is centred at h / 2 and whatever rests on it starts from h. Nothing
 * is remembered between calls: the same look, stage and variant give the same model.
 */
#include "content/CityModels.h"

#include <string>

#include "content/MapLayout.h"
#include "content/Palette.h"
#include "content/Shapes.h"

namespace tk::city {

namespace {

constexpr Color kWindowDark = Color::FromHex(0x34495E);
constexpr Color kSnow = Color::FromHex(0xF5F7FA);

// With seven plots in a row, the parity of the plot number flips both along a row and from one row
// to the next, so the two wall colours form a chequerboard.
Color Wall(const CityLook& look, int variant) {
    return variant % 2 == 0 ? look.wallA : look.wallB;
}

// Stacks bands around a square tower, the first centred at from and the last below to, which is
// itself excluded. Each band is 0.1 wider than the walls, so it stands 0.05 proud on every side
// instead of sharing their surface. The step must be above zero or the loop would not end.
void Windows(World& world, GameObject* parent, float width, float from, float to, float step, Color color) {
    for (float y = from; y < to; y += step)
        AddShape(world, parent, "Windows", {0, y, 0}, {width + 0.1f, 0.9f, width + 0.1f}, color);
}

void SeasideStage(World& world, GameObject* o, const CityLook& look, int stage, int variant) {
    const Color wall = Wall(look, variant);
    if (stage == 0) {
        AddShape(world, o, "House", {0, 2.5f, 0}, {9, 5, 9}, wall);
        AddShape(world, o, "Roof", {0, 6.4f, 0}, {10, 2.8f, 10}, look.roof, MeshShape::Wedge);
        // The wall's face is at x -4.5; the door's 0.1 thickness lies just outside it.
        AddShape(world, o, "Door", {-4.55f, 1.2f, 0}, {0.1f, 2.4f, 1.6f}, look.accent);
    } else if (stage == 1) {
        AddShape(world, o, "House", {0, 4.5f, 0}, {11, 9, 11}, wall);
        AddShape(world, o, "Balcony", {0, 4.6f, 0}, {11.8f, 0.5f, 11.8f}, look.accent);
        AddShape(world, o, "Roof", {0, 10.6f, 0}, {12, 3.2f, 12}, look.roof, MeshShape::Wedge);
    } else {
        // Gives 16, 19 or 22. At 19 the window bands sit at 3, 6.2, 9.4, 12.6 and 15.8; the next
        // would be at 19, past the limit of 18.
        const float h = 16.0f + static_cast<float>(variant % 3) * 3.0f;
        AddShape(world, o, "Block", {0, h * 0.5f, 0}, {12, h, 12}, wall);
        Windows(world, o, 12, 3.0f, h - 1.0f, 3.2f, look.accent);
        AddShape(world, o, "Roof", {0, h + 0.4f, 0}, {12.6f, 0.8f, 12.6f}, look.roof);
        AddShape(world, o, "Parasol", {2.5f, h + 1.6f, 2.5f}, {3, 0.5f, 3}, look.roof, MeshShape::Cylinder);
    }
}

void MountainStage(World& world, GameObject* o, const CityLook& look, int stage, int variant) {
    const Color wall = Wall(look, variant);
    if (stage == 0) {
        // Cottages take wallB whatever the variant; only the hall of stage 1 uses the alternating
        // wall colour.
        AddShape(world, o, "Cottage", {0, 2.5f, 0}, {9, 5, 8}, look.wallB);
        AddShape(world, o, "Roof", {0, 7.0f, 0}, {10, 4.0f, 9}, look.roof, MeshShape::Wedge);
        // Lies across the roof's top at 9, and is 0.2 deeper than the roof so that its ends show.
        AddShape(world, o, "Snow", {0, 8.9f, 0}, {4, 0.3f, 9.2f}, kSnow);
        AddShape(world, o, "Chimney", {2.5f, 8.0f, 2}, {1.2f, 3, 1.2f}, palette::kConcrete);
    } else if (stage == 1) {
        AddShape(world, o, "Hall", {0, 6, 0}, {11, 12, 11}, wall);
        Windows(world, o, 11, 2.5f, 11.0f, 3.0f, look.accent);
        AddShape(world, o, "Roof", {0, 13.5f, 0}, {12, 3.0f, 12}, look.roof, MeshShape::Wedge);
    } else {
        const float h = 24.0f + static_cast<float>(variant % 3) * 4.0f;
        // The colours swap roles here: the body has the bright accent colour and the bands are
        // dark.
        AddShape(world, o, "Tower", {0, h * 0.5f, 0}, {11, h, 11}, look.accent);
        Windows(world, o, 11, 2.0f, h, 4.0f, kWindowDark);
        AddShape(world, o, "Crown", {0, h + 0.6f, 0}, {11.6f, 1.2f, 11.6f}, look.roof);
        // Reaches from h + 1 to h + 6, so its foot is sunk 0.2 into the crown and no gap shows.
        AddShape(world, o, "Mast", {0, h + 3.5f, 0}, {0.5f, 5, 0.5f}, palette::kConcrete);
    }
}

void FutureStage(World& world, GameObject* o, const CityLook& look, int stage, int variant) {
    const Color wall = Wall(look, variant);
    if (stage == 0) {
        AddShape(world, o, "Dome", {0, 2.0f, 0}, {10, 4, 10}, wall, MeshShape::Cylinder);
        AddShape(world, o, "Cap", {0, 4.3f, 0}, {6, 0.8f, 6}, look.accent, MeshShape::Cylinder);
    } else if (stage == 1) {
        AddShape(world, o, "Tower", {0, 7, 0}, {8, 14, 8}, wall, MeshShape::Cylinder);
        AddShape(world, o, "Ring", {0, 9, 0}, {11, 1, 11}, look.roof, MeshShape::Cylinder);
        AddShape(world, o, "Light", {0, 14.5f, 0}, {4, 1, 4}, look.accent, MeshShape::Cylinder);
    } else {
        const float h = 28.0f + static_cast<float>(variant % 3) * 5.0f;
        AddShape(world, o, "Spire", {0, h * 0.5f, 0}, {7, h, 7}, wall, MeshShape::Cylinder);
        // The rings are placed by proportion, so they keep their look at each height: 9.8 and 21
        // on a spire of 28, 13.3 and 28.5 on one of 38.
        AddShape(world, o, "Ring Low", {0, h * 0.35f, 0}, {12, 1, 12}, look.roof, MeshShape::Cylinder);
        AddShape(world, o, "Ring High", {0, h * 0.75f, 0}, {10, 1, 10}, look.accent, MeshShape::Cylinder);
        AddShape(world, o, "Needle", {0, h + 3, 0}, {0.6f, 6, 0.6f}, look.accent);
    }
}

}  // namespace

// Any stage other than 0 or 1 builds the tall form. The shapes are added to whatever the parent
// already holds, so each stage needs a node of its own.
void BuildStage(World& world, GameObject* parent, const CityLook& look, int stage, int variant) {
    switch (look.style) {
        case Style::Seaside:
            SeasideStage(world, parent, look, stage, variant);
            break;
        case Style::Mountain:
            MountainStage(world, parent, look, stage, variant);
            break;
        case Style::Future:
            FutureStage(world, parent, look, stage, variant);
            break;
    }
}

void BuildTree(World& world, GameObject* parent, const CityLook& look) {
    switch (look.style) {
        case Style::Seaside:
            AddShape(world, parent, "Trunk", {0, 2.5f, 0}, {0.6f, 5, 0.6f}, Color::FromHex(0xA47148));
            AddShape(world, parent, "Fronds", {0, 5.2f, 0}, {4.5f, 0.8f, 4.5f}, look.prop,
                     MeshShape::Cylinder);
            break;
        case Style::Mountain:
            AddShape(world, parent, "Trunk", {0, 0.8f, 0}, {0.6f, 1.6f, 0.6f}, Color::FromHex(0x6B4226));
            // The crown ends at 5.85 and the top starts at 5.3; the overlap joins them into one
            // tree.
            AddShape(world, parent, "Crown", {0, 3.6f, 0}, {3.4f, 4.5f, 3.4f}, look.prop, MeshShape::Wedge);
            AddShape(world, parent, "Top", {0, 6.4f, 0}, {2.0f, 2.2f, 2.0f}, look.prop, MeshShape::Wedge);
            break;
        case Style::Future:
            AddShape(world, parent, "Mast", {0, 3, 0}, {0.4f, 6, 0.4f}, palette::kConcrete);
            AddShape(world, parent, "Lamp", {0, 6.3f, 0}, {1.6f, 0.6f, 1.6f}, look.accent,
                     MeshShape::Cylinder);
            break;
    }
}

void BuildPlainGroup(World& world, GameObject* parent, const CityLook& look, int variant) {
    // The lawn's upper face is at 0.13, above the city paving's at 0.065, so the paving does not
    // cover it.
    AddShape(world, parent, "Lawn", {0, 0.08f, 0}, {14, 0.1f, 12},
             look.style == Style::Future ? look.wallB : palette::kGrassDark);
    if (look.style == Style::Future) {
        // A landing pad with its light ring.
        AddShape(world, parent, "Pad", {0, 0.4f, 0}, {10, 0.6f, 10}, look.wallA, MeshShape::Cylinder);
        // Pad, ring and mark end at 0.7, 0.8 and 0.9, each resting on the one before, so no two
        // upper faces coincide.
        AddShape(world, parent, "Pad Ring", {0, 0.75f, 0}, {7, 0.1f, 7}, look.accent, MeshShape::Cylinder);
        AddShape(world, parent, "Pad Mark", {0, 0.85f, 0}, {4.5f, 0.1f, 4.5f}, look.roof,
                 MeshShape::Cylinder);
        return;
    }
    // Puts one tree in each corner: i picks the x side by parity and the z side by half. Odd
    // variants move all four by 1 in z, from -3.2 and 3.2 to -2.2 and 4.2, so that neighbouring
    // parks differ.
    for (int i = 0; i < 4; ++i) {
        GameObject* tree = AddNode(
            world, parent, "Tree",
            {(i % 2 == 0 ? -3.8f : 3.8f), 0, (i < 2 ? -3.2f : 3.2f) + static_cast<float>(variant % 2)});
        BuildTree(world, tree, look);
    }
    AddShape(world, parent, "Fountain", {0, 0.5f, 0}, {3.2f, 1.0f, 3.2f}, palette::kConcrete,
             MeshShape::Cylinder);
    // The water's surface is at 1.125, just above the basin's top at 1, or the solid basin would
    // hide it.
    AddShape(world, parent, "Fountain Water", {0, 1.05f, 0}, {2.4f, 0.15f, 2.4f}, palette::kWater,
             MeshShape::Cylinder);
}

void BuildSandPile(World& world, GameObject* parent, const CityLook& look) {
    AddShape(world, parent, "Sand", {-1.5f, 1.4f, 0}, {8, 2.8f, 7}, look.sand, MeshShape::Wedge);
    AddShape(world, parent, "Sand Small", {3.5f, 0.8f, 2.5f}, {4, 1.6f, 4}, look.sand, MeshShape::Wedge);
    // Stands on the side facing the highway, clear of the sand, which begins at z -3.5.
    AddShape(world, parent, "Fence", {0, 0.6f, -5.5f}, {12, 1.2f, 0.2f}, palette::kCone);
}

// Lane 0 is centred on z 0 and further lanes follow toward -z. The deck reaches 2.5 past the outer
// edge of the first and last lane, so its span is lanes * kLaneSpacing + 5. With one lane the
// centre is 0; with three it is -kLaneSpacing, the middle lane.
void BuildBridge(World& world, GameObject* parent, const CityLook& look, int lanes) {
    using namespace layout;
    const float left = kLaneSpacing * 0.5f + 2.5f;
    const float right = -static_cast<float>(lanes) * kLaneSpacing + kLaneSpacing * 0.5f - 2.5f;
    const float centre = (left + right) * 0.5f;
    const float span = left - right;
    const float height = look.style == Style::Future ? 12.0f : 9.0f;
    AddShape(world, parent, "Deck", {0, height, centre}, {5, 1.2f, span}, look.bridge);
    // The rails start at height + 0.6, exactly the deck's upper face.
    AddShape(world, parent, "Rail Near", {-2.3f, height + 1.1f, centre}, {0.3f, 1.0f, span}, look.accent);
    AddShape(world, parent, "Rail Far", {2.3f, height + 1.1f, centre}, {0.3f, 1.0f, span}, look.accent);
    const MeshShape pillar = look.style == Style::Future ? MeshShape::Cylinder : MeshShape::Box;
    // Each pillar is 2 deep and set 1 in from the deck's end, so its outer face is flush with the
    // end and 0.5 stays free between it and the lane's edge.
    AddShape(world, parent, "Pillar L", {0, height * 0.5f, left - 1.0f}, {2.0f, height, 2.0f}, look.bridge,
             pillar);
    AddShape(world, parent, "Pillar R", {0, height * 0.5f, right + 1.0f}, {2.0f, height, 2.0f}, look.bridge,
             pillar);
}

// The parts meet at 1.0 and 1.9 and the head ends at 2.4, with the feet at the parent's origin.
void BuildWalker(World& world, GameObject* parent, Color shirt) {
    AddShape(world, parent, "Legs", {0, 0.5f, 0}, {0.6f, 1.0f, 0.5f}, Color::FromHex(0x2B2D42));
    AddShape(world, parent, "Torso", {0, 1.45f, 0}, {0.8f, 0.9f, 0.6f}, shirt);
    AddShape(world, parent, "Head", {0, 2.15f, 0}, {0.5f, 0.5f, 0.5f}, Color::FromHex(0xE0AC69));
}

}  // namespace tk::city
