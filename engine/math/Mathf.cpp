/*
 * Implements interpolation and angle wrapping in float, saturating rounding, and the
 * transcendental functions in double. The latter share one path: special values are answered
 * first, the argument is reduced to a small range, a short series is summed there, and the result
 * is rebuilt from what the reduction took out. The reduction and logarithm helpers do not check
 * their input, so the public functions must filter NaN, infinities and, for logarithms, zero and
 * negatives beforehand. Constants split into high and low parts carry extra precision, which only
 * works if the compiler keeps the written order of operations; fast-math style regrouping would
 * destroy it.
 */
#include "engine/math/Mathf.h"

#include <climits>
#include <cmath>
#include <limits>

namespace Engine {

namespace {

// Half-to-even rounding in double: every float converts exactly and v - floor(v) is exact.
double RoundHalfEven(double v) {
    const double floor = std::floor(v);
    const double fraction = v - floor;
    if (fraction > 0.5) {
        return floor + 1.0;
    }
    if (fraction < 0.5) {
        return floor;
    }
    // Exactly halfway, so the even neighbour wins: -2.5 has floor -3, which is odd, and gives -2.
    // NaN and infinities also end up here, as their fraction is NaN, and come out unchanged;
    // RoundToInt relies on that.
    return std::fmod(floor, 2.0) == 0.0 ? floor : floor + 1.0;
}

// Casting an out-of-range double to int is undefined behaviour, so NaN and both limits are tested
// first. The callers pass whole numbers, so the final cast drops no fraction.
int SaturateToInt(double v) {
    if (std::isnan(v)) {
        return 0;
    }
    if (v >= 2147483648.0) {
        return INT_MAX;
    }
    if (v < -2147483648.0) {
        return INT_MIN;
    }
    return static_cast<int>(v);
}

// pi/2 in three parts; the first two have their low bits zero, so k times them is exact for |k| < 2^20.
constexpr double kPio2Part1 = 0x1.921fb544p+0;
constexpr double kPio2Part2 = 0x1.0b4611a6p-34;
constexpr double kPio2Part3 = 0x1.3198a2e037073p-69;
constexpr double kPio2 = 0x1.921fb54442d18p+0;
// Added after the main subtraction to restore the bits of pi/2 that kPio2 cannot hold.
constexpr double kPio2Low = 0x1.1a62633145c07p-54;  // pi/2 - kPio2
constexpr double kPi = 0x1.921fb54442d18p+1;
constexpr double kPiLow = 0x1.1a62633145c07p-53;
constexpr double kTwoOverPi = 0x1.45f306dc9c883p-1;
// Beyond this many quarter turns k * kPio2Part1 is no longer exact; larger angles are first wrapped.
constexpr double kReduceLimit = 0x1p19;
constexpr double kTwoPi = 0x1.921fb54442d18p+2;
// ln 2 with its low bits zero (k * kLn2High is exact for |k| < 2^21), and the rest.
constexpr double kLn2High = 0x1.62e42feep-1;
constexpr double kLn2Low = 0x1.a39ef35793c76p-33;
constexpr double kLn2 = 0x1.62e42fefa39efp-1;
constexpr double kInvLn2 = 0x1.71547652b82fep+0;
constexpr double kSqrtHalf = 0.70710678118654752440;
// exp overflows above this and is zero below the other.
constexpr double kExpMax = 709.782712893384;
constexpr double kExpMin = -745.1332191019412;

// An angle as r + k * pi/2 with |r| <= pi/4 (a little more for huge angles); quadrant is k mod 4.
struct QuarterTurns {
    double r;
    int quadrant;
};

QuarterTurns ReduceQuarterTurns(double x) {
    if (std::fabs(x) > kReduceLimit * kPio2) {
        x = std::fmod(x, kTwoPi);
    }
    const double k = std::floor(x * kTwoOverPi + 0.5);
    // Largest part first: the leading bits cancel without error and the smaller parts then refine
    // the remainder. For x = 2, k is 1 and r is about 0.4292, so sin 2 is computed as cos 0.4292.
    const double r = ((x - k * kPio2Part1) - k * kPio2Part2) - k * kPio2Part3;
    // The mask also suits negative turns: k = -1 gives quadrant 3.
    const int quadrant = static_cast<int>(static_cast<long long>(k) & 3);
    return {r, quadrant};
}

// Taylor series on |r| <= pi/4; the first dropped term is below 1e-19.
double SinKernel(double r) {
    const double r2 = r * r;
    const double p =
        r2 * (-1.0 / 6 +
              r2 * (1.0 / 120 +
                    r2 * (-1.0 / 5040 +
                          r2 * (1.0 / 362880 +
                                r2 * (-1.0 / 39916800 +
                                      r2 * (1.0 / 6227020800 +
                                            r2 * (-1.0 / 1307674368000 + r2 * (1.0 / 355687428096000))))))));
    // r is added last because r * p is at most about a tenth of it, which keeps the rounding error
    // small.
    return r + r * p;
}

// The matching series in even powers, up to r^18, for the same range of r.
double CosKernel(double r) {
    const double r2 = r * r;
    return 1.0 +
           r2 * (-1.0 / 2 +
                 r2 * (1.0 / 24 + r2 * (-1.0 / 720 +
                                        r2 * (1.0 / 40320 +
                                              r2 * (-1.0 / 3628800 +
                                                    r2 * (1.0 / 479001600 +
                                                          r2 * (-1.0 / 87178291200 +
                                                                r2 * (1.0 / 20922789888000 +
                                                                      r2 * (-1.0 / 6402373705728000)))))))));
}

// atan on [0, 1]: three half-angle steps, tan(a/2) = t / (1 + sqrt(1 + t^2)), bring t below tan(pi/32),
// where the series' first dropped term is below 1e-19.
double AtanUnit(double t) {
    for (int i = 0; i < 3; ++i) {
        t = t / (1.0 + std::sqrt(1.0 + t * t));
    }
    const double t2 = t * t;
    // Summed from the highest power inwards, ending as 1 - t^2/3 + t^4/5 - ...
    double series = 1.0 / 17;
    for (int n = 15; n >= 1; n -= 2) {
        series = 1.0 / n - t2 * series;
    }
    // The factor 8 undoes the three halvings of the angle.
    return 8.0 * (t * series);
}

// ln of the mantissa of a positive finite v, which is m * 2^exponent with m in [sqrt(1/2), sqrt(2)):
// ln m = 2 atanh(s), s = (m - 1) / (m + 1), |s| < 0.172.
double LogMantissa(double v, int& exponent) {
    // frexp returns m in [0.5, 1); doubling the low part centres the range on 1, where s is small.
    // For v = 8 it gives 0.5 and 4, adjusted to 1 and 3, so the logarithm of m is exactly 0.
    double m = std::frexp(v, &exponent);
    if (m < kSqrtHalf) {
        m *= 2.0;
        --exponent;
    }
    const double s = (m - 1.0) / (m + 1.0);
    const double s2 = s * s;
    double series = 1.0 / 23;
    for (int n = 21; n >= 3; n -= 2) {
        series = 1.0 / n + s2 * series;
    }
    return 2.0 * s + 2.0 * s * (s2 * series);
}

// Exact for integer powers whose result is representable; used for small integer exponents.
double PowInteger(double x, int n) {
    double result = 1.0;
    double base = x;
    // Squares base once per bit of the exponent and multiplies in the set bits: n = 10 (binary
    // 1010) gives x^2 * x^8. Pow keeps |n| to 64 or less, so negating n cannot overflow.
    for (int e = n < 0 ? -n : n; e > 0; e >>= 1) {
        if ((e & 1) != 0) {
            result *= base;
        }
        base *= base;
    }
    return n < 0 ? 1.0 / result : result;
}

}  // namespace

float Mathf::InverseLerp(float a, float b, float value) {
    // Avoids 0 / 0. A descending range works too: a = 10, b = 0, value = 2.5 gives 0.75.
    if (a == b) {
        return 0.0f;
    }
    return Clamp01((value - a) / (b - a));
}

float Mathf::LerpAngle(float a, float b, float t) {
    // The result is not wrapped: halfway from 350 to 10 is 360, not 0.
    return a + DeltaAngle(a, b) * Clamp01(t);
}

float Mathf::MoveTowards(float current, float target, float maxDelta) {
    // Returns target itself, so repeated calls settle on it exactly. A negative maxDelta fails
    // this test and moves away from target.
    if (Abs(target - current) <= maxDelta) {
        return target;
    }
    return current + Sign(target - current) * maxDelta;
}

float Mathf::MoveTowardsAngle(float current, float target, float maxDelta) {
    const float delta = DeltaAngle(current, target);
    // Within reach the caller's own target comes back, otherwise the result continues from
    // current: 350 towards 10 gives 10 with maxDelta 30 and 355 with maxDelta 5.
    if (-maxDelta < delta && delta < maxDelta) {
        return target;
    }
    return MoveTowards(current, current + delta, maxDelta);
}

float Mathf::SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    // 3t^2 - 2t^3 has zero slope at both ends; t = 0.25 becomes 0.15625.
    t = t * t * (3.0f - 2.0f * t);
    return from + (to - from) * t;
}

bool Mathf::Approximately(float a, float b) {
    // The comparison is strict, so without the Epsilon term two zeros would not count as equal.
    return Abs(b - a) < Max(1e-6f * Max(Abs(a), Abs(b)), Epsilon * 8.0f);
}

float Mathf::Repeat(float t, float length) {
    if (length == 0.0f) {
        return 0.0f;
    }
    // floor rounds downwards, so negative values wrap as well: -30 with length 360 gives 330. The
    // clamp catches rounding that would fall just outside the range.
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float Mathf::PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    // Folds a sawtooth of twice the length into a triangle: t = 4 with length 3 gives 2.
    return length - Abs(t - length);
}

float Mathf::DeltaAngle(float current, float target) {
    // From 10 to 350 the raw difference 340 exceeds a half turn and becomes -20.
    float delta = Repeat(target - current, 360.0f);
    if (delta > 180.0f) {
        delta -= 360.0f;
    }
    return delta;
}

float Mathf::Round(float v) {
    if (!std::isfinite(v)) {
        return v;
    }
    return static_cast<float>(RoundHalfEven(v));
}

int Mathf::RoundToInt(float v) {
    return SaturateToInt(RoundHalfEven(v));
}

int Mathf::FloorToInt(float v) {
    return SaturateToInt(std::floor(static_cast<double>(v)));
}

int Mathf::CeilToInt(float v) {
    return SaturateToInt(std::ceil(static_cast<double>(v)));
}

double Mathf::Sin(double radians) {
    if (!std::isfinite(radians)) {
        return radians - radians;  // NaN
    }
    if (radians == 0.0) {
        return radians;  // Keeps the sign of zero.
    }
    const QuarterTurns q = ReduceQuarterTurns(radians);
    // Each quarter turn moves one place along the cycle sin, cos, -sin, -cos.
    switch (q.quadrant) {
        case 0:
            return SinKernel(q.r);
        case 1:
            return CosKernel(q.r);
        case 2:
            return -SinKernel(q.r);
        default:
            return -CosKernel(q.r);
    }
}

double Mathf::Cos(double radians) {
    if (!std::isfinite(radians)) {
        return radians - radians;
    }
    const QuarterTurns q = ReduceQuarterTurns(radians);
    // The same cycle as in Sin, started one quarter turn further on.
    switch (q.quadrant) {
        case 0:
            return CosKernel(q.r);
        case 1:
            return -SinKernel(q.r);
        case 2:
            return -CosKernel(q.r);
        default:
            return SinKernel(q.r);
    }
}

double Mathf::Tan(double radians) {
    if (!std::isfinite(radians)) {
        return radians - radians;
    }
    if (radians == 0.0) {
        return radians;  // Keeps the sign of zero.
    }
    const QuarterTurns q = ReduceQuarterTurns(radians);
    const double s = SinKernel(q.r);
    const double c = CosKernel(q.r);
    // An odd number of quarter turns turns tan r into -1 / tan r.
    return (q.quadrant & 1) == 0 ? s / c : -c / s;
}

double Mathf::Atan(double v) {
    if (std::isnan(v)) {
        return v;
    }
    const double a = std::fabs(v);
    // Above 1, atan(a) = pi/2 - atan(1/a) keeps the argument of AtanUnit within [0, 1]; an
    // infinite a becomes 0 and yields pi/2.
    const double result = a <= 1.0 ? AtanUnit(a) : (kPio2 - AtanUnit(1.0 / a)) + kPio2Low;
    return std::copysign(result, v);
}

double Mathf::Atan2(double y, double x) {
    if (std::isnan(x) || std::isnan(y)) {
        return x + y;
    }
    // The axes and infinities are settled before the division below, where 0/0 or inf/inf would
    // give NaN. signbit tells -0 from +0, so a zero y with x = -0 gives pi with the sign of y.
    if (y == 0.0) {
        return std::signbit(x) ? std::copysign(kPi, y) : y;
    }
    if (x == 0.0) {
        return std::copysign(kPio2, y);
    }
    if (std::isinf(x)) {
        if (std::isinf(y)) {
            return std::copysign(x > 0.0 ? kPio2 / 2.0 : 3.0 * kPio2 / 2.0, y);
        }
        return std::copysign(x > 0.0 ? 0.0 : kPi, y);
    }
    if (std::isinf(y)) {
        return std::copysign(kPio2, y);
    }
    double a = Atan(std::fabs(y / x));
    // Atan saw only |y / x|, so the left half-plane is mirrored here and copysign picks the upper
    // or lower half: y = -1, x = -1 goes from pi/4 to 3pi/4 to -3pi/4.
    if (x < 0.0) {
        a = (kPi - a) + kPiLow;
    }
    return std::copysign(a, y);
}

double Mathf::Asin(double v) {
    v = std::isnan(v) ? v : (v < -1.0 ? -1.0 : (v > 1.0 ? 1.0 : v));
    // (1 - v) * (1 + v) loses fewer digits near -1 and 1 than 1 - v * v.
    return Atan2(v, std::sqrt((1.0 - v) * (1.0 + v)));
}

double Mathf::Acos(double v) {
    v = std::isnan(v) ? v : (v < -1.0 ? -1.0 : (v > 1.0 ? 1.0 : v));
    return Atan2(std::sqrt((1.0 - v) * (1.0 + v)), v);
}

double Mathf::Exp(double v) {
    if (std::isnan(v)) {
        return v;
    }
    if (v > kExpMax) {
        return std::numeric_limits<double>::infinity();
    }
    if (v < kExpMin) {
        return 0.0;
    }
    // v = k ln 2 + r with |r| <= ln 2 / 2; e^r by its Taylor series to r^13 (first dropped term < 1e-17).
    const double k = std::floor(v * kInvLn2 + 0.5);
    const double r = (v - k * kLn2High) - k * kLn2Low;
    double factorial = 6227020800.0;  // 13!
    double p = 1.0 / factorial;
    // Dividing by n steps the factorial from 13! down to 0!, so each pass adds the next lower
    // coefficient and p ends as the full sum.
    for (int n = 13; n >= 1; --n) {
        factorial /= n;
        p = p * r + 1.0 / factorial;
    }
    return std::ldexp(p, static_cast<int>(k));
}

double Mathf::Exp2(double v) {
    if (std::isnan(v)) {
        return v;
    }
    if (v >= 1024.0) {
        return std::numeric_limits<double>::infinity();
    }
    if (v < -1075.0) {
        return 0.0;
    }
    // Taking out the nearest whole power leaves at most half a unit for Exp, and makes whole v
    // exact. For 3.25, k = 3 and 2^0.25 is about 1.189, scaled by 8 to 9.51.
    const double k = std::floor(v + 0.5);
    return std::ldexp(Exp((v - k) * kLn2), static_cast<int>(k));
}

double Mathf::Log(double v) {
    if (std::isnan(v) || (std::isinf(v) && v > 0.0)) {
        return v;
    }
    if (v == 0.0) {
        return -std::numeric_limits<double>::infinity();
    }
    if (v < 0.0) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    int exponent = 0;
    const double logMantissa = LogMantissa(v, exponent);
    // The two small terms are added together first, so their low bits survive next to the large
    // exact product.
    return exponent * kLn2High + (exponent * kLn2Low + logMantissa);
}

double Mathf::Log2(double v) {
    if (std::isnan(v) || (std::isinf(v) && v > 0.0)) {
        return v;
    }
    if (v == 0.0) {
        return -std::numeric_limits<double>::infinity();
    }
    if (v < 0.0) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    int exponent = 0;
    const double logMantissa = LogMantissa(v, exponent);
    // The exponent enters unscaled, so powers of two give exact whole results.
    return exponent + logMantissa * kInvLn2;
}

double Mathf::Pow(double v, double p) {
    // Tested before NaN, so Pow(NaN, 0) and Pow(1, NaN) are both 1.
    if (p == 0.0 || v == 1.0) {
        return 1.0;
    }
    if (std::isnan(v) || std::isnan(p)) {
        return v + p;
    }
    const bool integer = std::isfinite(p) && std::floor(p) == p;
    // Repeated multiplication avoids the rounding of Exp and Log, and gets the sign by itself:
    // (-2)^3 is -8.
    if (integer && std::fabs(p) <= 64.0) {
        return PowInteger(v, static_cast<int>(p));
    }
    const double base = std::fabs(v);
    if (std::signbit(v) && v != 0.0 && !integer && !std::isinf(p)) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    // (-1)^inf is 1; 1^p was handled above.
    const double magnitude = base == 1.0 ? 1.0 : Exp(p * Log(base));
    // From 2^53 upwards every double is even, so only smaller exponents can be odd. The magnitude
    // came from |v|, and an odd exponent restores the sign: (-1)^65 gives -1.
    const bool odd = integer && std::fabs(p) < 0x1p53 && std::fmod(p, 2.0) != 0.0;
    return std::signbit(v) && odd ? -magnitude : magnitude;
}

}  // namespace Engine
