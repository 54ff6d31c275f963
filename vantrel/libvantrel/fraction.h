// Approximates a decimal number by a fraction through its continued-fraction
// expansion.
#pragma once

#include <cstdint>

namespace vantrel::libvantrel {

struct Fraction {
  uint64_t numerator = 0;
  uint64_t denominator = 1;
};

// The expansion stops after 5000 terms (the integer part and at most 4999
// more) or once the fractional part left over is at most `precision`.
// Negative, infinite and NaN values give 0/1.
Fraction DecimalToFraction(double value, double precision);

}  // namespace vantrel::libvantrel
