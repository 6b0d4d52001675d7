#pragma once

namespace tk {

// Every game-wide static back to its start value, as a fresh start of the app would leave it.
// A new game calls it first; tests that build parts of a game by hand call it too. A feature
// with statics of its own adds its reset here.
void ResetGameStatics();

}  // namespace tk
