#include "app/TextOutput.h"

#include <fstream>
#include <ostream>

#include <fmt/format.h>

#include "app/CommandLine.h"

namespace tk {

bool WriteTextOutput(const std::string& target, std::string_view text, std::ostream& standardOutput,
                     std::string& error) {
    if (target == kStandardOutput) {
        standardOutput.write(text.data(), static_cast<std::streamsize>(text.size()));
        standardOutput.flush();
        if (!standardOutput) {
            error = "cannot write to standard output";
            return false;
        }
        return true;
    }
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    if (out) {
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        out.close();
    }
    if (!out) {
        error = fmt::format("cannot write '{}'", target);
        return false;
    }
    return true;
}

}  // namespace tk
