/*
 * Gives the content builders their shared named colours, written as hex RGB with an optional alpha
 * as second argument. They are inline constexpr, so the header can be included in many source
 * files and its colours can form other constants.
 */
#pragma once

#include "engine/Color.h"

// The colours of the scene and the interface, in one place so the game looks of a piece.
namespace tk::palette {

// Same value as the grass of the first map in MapLayout.h; the other maps bring their own.
inline constexpr Color kGrass = Color::FromHex(0x7CC35A);
inline constexpr Color kGrassDark = Color::FromHex(0x5FA544);
inline constexpr Color kSand = Color::FromHex(0xE8D49A);
inline constexpr Color kWater = Color::FromHex(0x3FA9E0);
inline constexpr Color kAsphalt = Color::FromHex(0x4A4F57);
inline constexpr Color kAsphaltLocked = Color::FromHex(0x5E6168);
inline constexpr Color kMarking = Color::FromHex(0xF4F4F0);
inline constexpr Color kMarkingYellow = Color::FromHex(0xF7C948);
inline constexpr Color kConcrete = Color::FromHex(0xC9C5BC);
inline constexpr Color kCone = Color::FromHex(0xFF7A1A);
inline constexpr Color kStopRed = Color::FromHex(0xD7263D);
inline constexpr Color kArmRed = Color::FromHex(0xE63946);
inline constexpr Color kArmWhite = Color::FromHex(0xFAFAFA);
inline constexpr Color kGlass = Color::FromHex(0x9FD8F5);
inline constexpr Color kTyre = Color::FromHex(0x222428);

// Interface.
inline constexpr Color kPanel = Color::FromHex(0x1E2533, 0.92f);
// Alpha below 1 lets a little of the background through; a caller that needs an opaque panel uses
// WithAlpha(1.0f), as the top bar does.
inline constexpr Color kPanelLight = Color::FromHex(0x2E3A50, 0.95f);
inline constexpr Color kButton = Color::FromHex(0xFFB627);
inline constexpr Color kButtonGreen = Color::FromHex(0x3DBE6C);
inline constexpr Color kButtonBlue = Color::FromHex(0x3A86FF);
inline constexpr Color kButtonPurple = Color::FromHex(0x9B5DE5);
inline constexpr Color kText = Color::FromHex(0xFFFFFF);
inline constexpr Color kTextDark = Color::FromHex(0x1E2533);
inline constexpr Color kGold = Color::FromHex(0xFFD23F);
// Black at 0.55, so ordinary blending leaves 45 percent of the brightness beneath.
inline constexpr Color kDimmer = Color::FromHex(0x000000, 0.55f);
inline constexpr Color kNotification = Color::FromHex(0xFF3B30);
inline constexpr Color kXpFill = Color::FromHex(0x4CD964);

}  // namespace tk::palette
