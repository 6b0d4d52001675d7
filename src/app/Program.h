#pragma once

namespace tk {

// The whole command line of tollkeeper; returns the process exit status.
int RunProgram(int argc, char** argv);

}  // namespace tk
