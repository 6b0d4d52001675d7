#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tk {

// The sounds the game knows by name. Each backend plays the same synthesised clips.
enum class Sound : uint8_t {
    Tap,         // the tap button
    Coin,        // a car pays; many a second on a busy map
    Purchase,    // an upgrade or a lane bought
    Refused,     // a press on a button that cannot be used now
    LevelUp,     // the player's level went up
    Offer,       // a pop-up offers money (a bonus, the offline gains)
    Reward,      // a bonus or an advert's reward paid
    Horn,        // the ship sets off
    AdvertCard,  // a house advert's card comes on screen
};

inline constexpr std::size_t kSoundCount = 9;

inline constexpr std::array<std::string_view, kSoundCount> kSoundNames = {
    "tap", "coin", "purchase", "refused", "levelUp", "offer", "reward", "horn", "advertCard"};

constexpr std::string_view SoundName(Sound sound) {
    return kSoundNames[static_cast<std::size_t>(sound)];
}

// Where the game's sounds go. The game asks for a sound by name and says when it is paused; what
// device (if any) plays it is the host's business. Calls arrive on the main thread.
class AudioService {
  public:
    virtual ~AudioService() = default;

    virtual void Play(Sound sound) = 0;
    // Paused (the game paused, the window hidden or minimised): silent, and what was playing is
    // dropped rather than resumed half-way.
    virtual void SetPaused(bool paused) = 0;
    // The player's switch: nothing is heard while off.
    virtual void SetEnabled(bool enabled) = 0;
    // How loud everything is, 0 (silent) to 1 (as the clips were made).
    virtual void SetVolume(float volume) = 0;
};

}  // namespace tk
