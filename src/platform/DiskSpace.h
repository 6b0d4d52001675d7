#pragma once

#include <filesystem>
#include <string>

namespace tk {

// Free space of the disk holding `file`, as "12 KB free", "3.4 MB free" or "free space unknown".
std::string FreeSpaceText(const std::filesystem::path& file);

// Why writing `file` failed with the system error `error`, in words a player can act on:
// "the disk is full (12 KB free)", "the file has reached the size limit set for this program", ...
std::string WriteFailureText(int error, const std::filesystem::path& file);

}  // namespace tk
