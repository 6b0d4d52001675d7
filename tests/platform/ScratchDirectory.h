#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace tk::testing_support {

// A fresh, empty folder under the system's temp folder, removed with everything in it at the end.
// Named after the process and a counter, so parallel test processes never share one.
class ScratchDirectory {
  public:
    ScratchDirectory() {
        static int counter = 0;
        path_ = std::filesystem::temp_directory_path() /
                ("tk-platform-" + std::to_string(getpid()) + "-" + std::to_string(++counter));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~ScratchDirectory() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    const std::filesystem::path& Path() const { return path_; }

  private:
    std::filesystem::path path_;
};

}  // namespace tk::testing_support
