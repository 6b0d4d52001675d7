#pragma once

namespace tk::testing {

// SDL loads the X11 libraries itself and unloads them at quit, before LeakSanitizer reports; their
// own allocations then show as leaks from an unknown module, which no suppression can name. The
// tests that open a real X11 window run in the ordinary build only.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kX11LeaksHidden = true;
#else
inline constexpr bool kX11LeaksHidden = false;
#endif

}  // namespace tk::testing
