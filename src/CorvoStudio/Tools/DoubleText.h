#pragma once
#include <string>

namespace CorvoStudio::Tools {

// A double in its default text form, independent of the locale: the fewest digits that read
// back to the same value, '.' as decimal point; exponent form ("1E-05", "1.5E+15") when the
// decimal exponent is below -4 or at least 15. "NaN", "Infinity", "-Infinity" otherwise.
std::string DefaultDoubleText(double value);

} // namespace CorvoStudio::Tools
