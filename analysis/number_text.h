// Numbers as text with '.' whatever the process locale: the windows run
// under the user's locale, where printf would write "3,015" and break both
// the sentences and JSON.
#pragma once

#include <string>

namespace velmora {

// `decimals` digits after the point, rounded: FixedDecimals(0.0215, 3) is
// "0.021" or "0.022" as the binary value lies. NaN and the infinities give
// "nan", "inf", "-inf".
std::string FixedDecimals(double value, int decimals);

// At most `digits` significant digits, the shorter of plain and exponent
// form: SignificantDigits(1.1467440653e-07, 4) is "1.147e-07".
std::string SignificantDigits(double value, int digits);

}  // namespace velmora
