#pragma once

#include <iosfwd>
#include <string>
#include <string_view>

namespace tk {

// Writes `text` to the file `target`, or to `standardOutput` when the target is "-". False, with the
// reason in `error`, when the text could not be written completely.
bool WriteTextOutput(const std::string& target, std::string_view text, std::ostream& standardOutput,
                     std::string& error);

}  // namespace tk
