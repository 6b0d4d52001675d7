#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace tk {

// What stands at `path` when it is anything but a regular file, symbolic links followed: "a folder",
// "a character device", "a FIFO", "a socket", ..., with where a link leads ("a character device
// (a link to /dev/null)"). Nothing when it is a regular file or nothing is there. It only looks:
// a FIFO without a writer or a device is never opened to find out, so asking cannot hang.
std::optional<std::string> NotARegularFile(const std::filesystem::path& path);

}  // namespace tk
