#include "vantrel/libvantrel/fraction.h"

#include <cmath>
#include <vector>

namespace vantrel::libvantrel {
namespace {

constexpr int kMaxDepth = 5000;

// floor(value) as an integer; values past the range of uint64_t saturate.
uint64_t FloorToUnsigned(double value) {
  if (!(value >= 0)) return 0;
  if (value >= 18446744073709551615.0) return UINT64_MAX;
  return static_cast<uint64_t>(value);
}

}  // namespace

Fraction DecimalToFraction(double value, double precision) {
  if (!std::isfinite(value) || value < 0) return Fraction{0, 1};
  std::vector<uint64_t> terms;
  double whole = std::floor(value);
  double rest = value - whole;
  terms.push_back(FloorToUnsigned(whole));
  while (static_cast<int>(terms.size()) < kMaxDepth && rest > precision) {
    double inverse = 1.0 / rest;
    whole = std::floor(inverse);
    rest = inverse - whole;
    terms.push_back(FloorToUnsigned(whole));
  }
  // Fold from the last term: a0 + 1/(a1 + 1/(a2 + ...)). Unsigned arithmetic
  // wraps on overflow, which only absurd inputs reach.
  Fraction result{terms.back(), 1};
  for (size_t i = terms.size() - 1; i-- > 0;) {
    result = Fraction{terms[i] * result.numerator + result.denominator, result.numerator};
  }
  return result;
}

}  // namespace vantrel::libvantrel
