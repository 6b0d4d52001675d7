#pragma once

#include <string>

namespace tk {

// The number patterns of the interface texts. Both first take the amount to 15 significant
// decimal digits and then round half away from zero on those digits, so 1.15 (stored as
// 1.149999...) rounds to 1.2 as a player would expect. No group separators; the point is '.'.
// NaN and the infinities are written "NaN", "Infinity" and "-Infinity".

// "#": a whole number; zero writes nothing (0.3 gives ""), a negative amount keeps its sign
// unless it rounds to zero (-0.3 gives "" as well).
std::string FormatWholeNumber(double amount);

// "#.#": at most one decimal, written only when it is not 0 (2.0 gives "2", 0.04 gives "",
// 0.5 gives ".5"). Rounding may carry into the whole part: 999.96 gives "1000".
std::string FormatOneDecimal(double amount);

// The same patterns appended to `out`, for a text built around the number without a string of its
// own in between.
void AppendWholeNumber(std::string& out, double amount);
void AppendOneDecimal(std::string& out, double amount);

}  // namespace tk
