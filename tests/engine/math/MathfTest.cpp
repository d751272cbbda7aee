/*
 * Pins down the results of Mathf at the points where a plain C++ expression would round
 * differently, overflow, return NaN or be undefined. Most groups are tables of cases fed to one
 * parameterized test; interpolation, wrapping and special values are checked directly. The
 * transcendental functions are measured instead against the C library, in float over sweeps of
 * arguments with the error counted in units in the last place, and in double by relative error.
 */
#include "engine/math/Mathf.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace Engine {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// This is the smallest subnormal float, the next value after zero, and not
// std::numeric_limits<float>::epsilon(), which is about 1.19e-7. Added to a number of ordinary
// size it changes nothing, so it is no rounding tolerance.
TEST(MathfConstantsTest, EpsilonIsTheSmallestPositiveFloat) {
    EXPECT_EQ(Mathf::Epsilon, 1.401298e-45f);
    EXPECT_GT(Mathf::Epsilon, 0.0f);
    EXPECT_EQ(std::nextafter(0.0f, 1.0f), Mathf::Epsilon);
    EXPECT_TRUE(std::isinf(Mathf::Infinity));
    EXPECT_NEAR(180.0f * Mathf::Deg2Rad, Mathf::Pi, 1e-6f);
    EXPECT_NEAR(Mathf::Pi * Mathf::Rad2Deg, 180.0f, 1e-4f);
}

struct RoundCase {
    float value;
    int expected;
};

class MathfRoundTest : public ::testing::TestWithParam<RoundCase> {};

// A tie goes to the even neighbour: 2.5 gives 2 and 3.5 gives 4. The int and float versions must
// agree. For -0.5 either sign of zero satisfies the float check, since -0.0f == 0.0f.
TEST_P(MathfRoundTest, RoundsHalvesToEven) {
    const RoundCase c = GetParam();
    EXPECT_EQ(Mathf::RoundToInt(c.value), c.expected) << c.value;
    EXPECT_EQ(Mathf::Round(c.value), static_cast<float>(c.expected)) << c.value;
}

INSTANTIATE_TEST_SUITE_P(Halves, MathfRoundTest,
                         ::testing::Values(RoundCase{0.5f, 0}, RoundCase{1.5f, 2}, RoundCase{2.5f, 2},
                                           RoundCase{3.5f, 4}, RoundCase{-0.5f, 0}, RoundCase{-1.5f, -2},
                                           RoundCase{-2.5f, -2}, RoundCase{-3.5f, -4}));

// These values catch the floor(x + 0.5) shortcut. In float, 0.49999997 + 0.5 rounds up to 1, which
// would give 1 instead of 0, and -8388609 + 0.5 rounds to -8388608, although the value is already
// whole.
INSTANTIATE_TEST_SUITE_P(NotHalves, MathfRoundTest,
                         ::testing::Values(RoundCase{0.0f, 0}, RoundCase{0.49999997f, 0},
                                           RoundCase{2.5000002f, 3}, RoundCase{2.4999998f, 2},
                                           RoundCase{-0.50000006f, -1}, RoundCase{-0.49999997f, 0},
                                           RoundCase{1.7f, 2}, RoundCase{-1.7f, -2},
                                           RoundCase{16777216.0f, 16777216},
                                           RoundCase{-8388609.0f, -8388609}));

TEST(MathfRoundNonFiniteTest, RoundPassesNonFiniteValuesThrough) {
    EXPECT_TRUE(std::isnan(Mathf::Round(kNaN)));
    EXPECT_EQ(Mathf::Round(Mathf::Infinity), Mathf::Infinity);
    EXPECT_EQ(Mathf::Round(-Mathf::Infinity), -Mathf::Infinity);
}

struct SaturationCase {
    const char* name;
    float value;
    int round;
    int floor;
    int ceil;
};

class MathfSaturationTest : public ::testing::TestWithParam<SaturationCase> {};

// Casting a float outside the range of int is undefined in C++, so each conversion has to settle
// such values itself: out of range goes to the nearer limit and NaN becomes 0.
TEST_P(MathfSaturationTest, ToIntConversionsSaturate) {
    const SaturationCase c = GetParam();
    EXPECT_EQ(Mathf::RoundToInt(c.value), c.round);
    EXPECT_EQ(Mathf::FloorToInt(c.value), c.floor);
    EXPECT_EQ(Mathf::CeilToInt(c.value), c.ceil);
}

// INT_MAX has no exact float; converted, it becomes 2147483648, one too many. The largest float
// that fits is 2147483520, because floats just below 2^31 are 128 apart, and it must come through
// unchanged. On the negative side INT_MIN is exact, and -2147483904 is the next float beyond it.
INSTANTIATE_TEST_SUITE_P(
    Limits, MathfSaturationTest,
    ::testing::Values(SaturationCase{"NaN", kNaN, 0, 0, 0},
                      SaturationCase{"PlusInfinity", Mathf::Infinity, INT_MAX, INT_MAX, INT_MAX},
                      SaturationCase{"MinusInfinity", -Mathf::Infinity, INT_MIN, INT_MIN, INT_MIN},
                      SaturationCase{"TwoToThe31", 2147483648.0f, INT_MAX, INT_MAX, INT_MAX},
                      SaturationCase{"Huge", 3e38f, INT_MAX, INT_MAX, INT_MAX},
                      SaturationCase{"LargestBelowTwoToThe31", 2147483520.0f, 2147483520, 2147483520,
                                     2147483520},
                      SaturationCase{"IntMinItself", -2147483648.0f, INT_MIN, INT_MIN, INT_MIN},
                      SaturationCase{"BelowIntMin", -2147483904.0f, INT_MIN, INT_MIN, INT_MIN},
                      SaturationCase{"HugeNegative", -3e38f, INT_MIN, INT_MIN, INT_MIN},
                      SaturationCase{"NegativeFraction", -0.5f, 0, -1, 0},
                      SaturationCase{"PositiveFraction", 2.25f, 2, 2, 3}),
    [](const ::testing::TestParamInfo<SaturationCase>& info) { return info.param.name; });

struct DivisionCase {
    const char* name;
    int a;
    int b;
    int quotient;
    int remainder;
};

class MathfIntDivisionTest : public ::testing::TestWithParam<DivisionCase> {};

// The quotient truncates towards zero and the remainder takes the sign of the dividend, as with
// the built-in operators. Division by zero gives quotient 0 and the dividend as remainder, so a ==
// b * quotient + remainder still holds: 5 == 0 * 0 + 5. INT_MIN / -1 does not fit in an int; it
// yields INT_MIN with remainder 0.
TEST_P(MathfIntDivisionTest, DividesWithoutFaulting) {
    const DivisionCase c = GetParam();
    EXPECT_EQ(Mathf::DivInt(c.a, c.b), c.quotient);
    EXPECT_EQ(Mathf::ModInt(c.a, c.b), c.remainder);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MathfIntDivisionTest,
    ::testing::Values(DivisionCase{"Positive", 7, 2, 3, 1}, DivisionCase{"NegativeDividend", -7, 2, -3, -1},
                      DivisionCase{"NegativeDivisor", 7, -2, -3, 1},
                      DivisionCase{"BothNegative", -7, -2, 3, -1}, DivisionCase{"ByZero", 5, 0, 0, 5},
                      DivisionCase{"NegativeByZero", -5, 0, 0, -5}, DivisionCase{"ZeroByZero", 0, 0, 0, 0},
                      DivisionCase{"IntMinByZero", INT_MIN, 0, 0, INT_MIN},
                      DivisionCase{"IntMinByMinusOne", INT_MIN, -1, INT_MIN, 0},
                      DivisionCase{"IntMaxByMinusOne", INT_MAX, -1, -INT_MAX, 0},
                      DivisionCase{"IntMinByTwo", INT_MIN, 2, INT_MIN / 2, 0},
                      DivisionCase{"IntMinByIntMax", INT_MIN, INT_MAX, -1, -1}),
    [](const ::testing::TestParamInfo<DivisionCase>& info) { return info.param.name; });

// The checks happen at compile time. A constant expression may not contain undefined behaviour, so
// a raw INT_MIN / -1 or a division by zero inside these functions would stop the build.
TEST(MathfIntDivisionConstexprTest, IsUsableInConstantExpressions) {
    static_assert(Mathf::DivInt(INT_MIN, -1) == INT_MIN);
    static_assert(Mathf::ModInt(INT_MIN, -1) == 0);
    static_assert(Mathf::DivInt(9, 0) == 0);
}

struct ApproximatelyCase {
    float a;
    float b;
    bool expected;
};

class MathfApproximatelyTest : public ::testing::TestWithParam<ApproximatelyCase> {};

// The tolerance grows with the operands: at 1e6 a difference of 0.5 is accepted and 2 is not,
// while at 1 a difference of 1e-5 is already too much. Near zero only the floor is left: 1e-44,
// about 7 times Epsilon, passes, but 1e-43, about 71 times, does not.
TEST_P(MathfApproximatelyTest, UsesRelativeToleranceWithATinyFloor) {
    const ApproximatelyCase c = GetParam();
    EXPECT_EQ(Mathf::Approximately(c.a, c.b), c.expected) << c.a << " vs " << c.b;
    EXPECT_EQ(Mathf::Approximately(c.b, c.a), c.expected) << "not symmetric for " << c.a << " vs " << c.b;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MathfApproximatelyTest,
    ::testing::Values(ApproximatelyCase{1.0f, 1.0f, true}, ApproximatelyCase{1.0f, 1.0000001f, true},
                      ApproximatelyCase{1.0f, 1.00001f, false}, ApproximatelyCase{1e6f, 1e6f + 0.5f, true},
                      ApproximatelyCase{1e6f, 1e6f + 2.0f, false}, ApproximatelyCase{0.0f, 0.0f, true},
                      ApproximatelyCase{0.0f, 1e-44f, true}, ApproximatelyCase{0.0f, 1e-43f, false},
                      ApproximatelyCase{0.0f, 1e-7f, false}, ApproximatelyCase{-1.0f, 1.0f, false}));

// With a = 2 and b = 4 the result is 2 + 2 * t. Unclamped, t = -1 gives 0 and t = 3 gives 8;
// clamped, the same inputs stop at the ends 2 and 4.
TEST(MathfInterpolationTest, LerpClampsTButLerpUnclampedDoesNot) {
    EXPECT_FLOAT_EQ(Mathf::Lerp(2.0f, 4.0f, -1.0f), 2.0f);
    EXPECT_FLOAT_EQ(Mathf::Lerp(2.0f, 4.0f, 0.25f), 2.5f);
    EXPECT_FLOAT_EQ(Mathf::Lerp(2.0f, 4.0f, 3.0f), 4.0f);
    EXPECT_FLOAT_EQ(Mathf::LerpUnclamped(2.0f, 4.0f, -1.0f), 0.0f);
    EXPECT_FLOAT_EQ(Mathf::LerpUnclamped(2.0f, 4.0f, 3.0f), 8.0f);
}

// The ends may be given in descending order: (3.5 - 4) / (2 - 4) = 0.25. Equal ends would divide
// zero by zero, and the result is 0 instead.
TEST(MathfInterpolationTest, InverseLerpClampsAndHandlesEqualEnds) {
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(2.0f, 4.0f, 3.0f), 0.5f);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(4.0f, 2.0f, 3.5f), 0.25f);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(2.0f, 4.0f, 10.0f), 1.0f);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(2.0f, 4.0f, -10.0f), 0.0f);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(3.0f, 3.0f, 3.0f), 0.0f);
}

// From 350 to 10 degrees the short way is +20, so a step of 5 gives 355 and halfway is 360. The
// result is not wrapped back into 0 to 360, so callers can see 360 rather than 0.
TEST(MathfInterpolationTest, MoveTowardsStepsWithoutOvershooting) {
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(0.0f, 10.0f, 3.0f), 3.0f);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(0.0f, -10.0f, 3.0f), -3.0f);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(9.0f, 10.0f, 3.0f), 10.0f);
    EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350.0f, 10.0f, 5.0f), 355.0f);
    EXPECT_FLOAT_EQ(Mathf::LerpAngle(350.0f, 10.0f, 0.5f), 360.0f);
}

// Sign returns 1 for both zeros, so it never yields 0. The magnitude of INT_MIN is one more than
// an int can hold, and Abs returns INT_MAX for it.
TEST(MathfScalarTest, ClampAndSign) {
    EXPECT_FLOAT_EQ(Mathf::Clamp(5.0f, 0.0f, 1.0f), 1.0f);
    EXPECT_FLOAT_EQ(Mathf::Clamp(-5.0f, 0.0f, 1.0f), 0.0f);
    EXPECT_EQ(Mathf::Clamp(7, 1, 5), 5);
    EXPECT_EQ(Mathf::Clamp(-7, 1, 5), 1);
    EXPECT_FLOAT_EQ(Mathf::Clamp01(0.3f), 0.3f);
    EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-2.0f), -1.0f);
    EXPECT_EQ(Mathf::Abs(INT_MIN), INT_MAX);
}

struct AngleCase {
    float current;
    float target;
    float delta;
};

class MathfDeltaAngleTest : public ::testing::TestWithParam<AngleCase> {};

// The result lies above -180 and up to and including 180, so a half turn comes out as +180 even
// when the target is -180. From -720 to 45 the raw difference is 765, which leaves 45 after two
// full turns.
TEST_P(MathfDeltaAngleTest, TakesTheShortestWayRound) {
    const AngleCase c = GetParam();
    EXPECT_NEAR(Mathf::DeltaAngle(c.current, c.target), c.delta, 1e-4f) << c.current << " -> " << c.target;
}

INSTANTIATE_TEST_SUITE_P(Cases, MathfDeltaAngleTest,
                         ::testing::Values(AngleCase{10.0f, 350.0f, -20.0f}, AngleCase{350.0f, 10.0f, 20.0f},
                                           AngleCase{0.0f, 180.0f, 180.0f}, AngleCase{0.0f, -180.0f, 180.0f},
                                           AngleCase{0.0f, 540.0f, 180.0f}, AngleCase{-720.0f, 45.0f, 45.0f},
                                           AngleCase{90.0f, 90.0f, 0.0f}));

// Repeat differs from fmod, which would keep the sign and return -10 for the second case, and NaN
// for a length of zero. PingPong climbs to 2 and comes back, so 3 maps to 4 - 3 = 1.
TEST(MathfScalarTest, RepeatWrapsIntoRange) {
    EXPECT_FLOAT_EQ(Mathf::Repeat(370.0f, 360.0f), 10.0f);
    EXPECT_FLOAT_EQ(Mathf::Repeat(-10.0f, 360.0f), 350.0f);
    EXPECT_FLOAT_EQ(Mathf::Repeat(5.0f, 0.0f), 0.0f);
    EXPECT_FLOAT_EQ(Mathf::PingPong(3.0f, 2.0f), 1.0f);
}

// A dot product of unit vectors can land just outside -1 to 1 through rounding. The C functions
// return NaN there; these must return the value at the nearest end.
TEST(MathfScalarTest, InverseTrigClampsRoundingNoise) {
    EXPECT_FLOAT_EQ(Mathf::Acos(1.0000001f), 0.0f);
    EXPECT_FLOAT_EQ(Mathf::Asin(-1.0000001f), -Mathf::Pi / 2.0f);
}

// The own transcendental functions against the C library's over sweeps of arguments: within one unit in
// the last place in float (the C library is itself within about half a unit), within a few units in
// double.
struct TranscendentalCase {
    std::string name;
    std::function<float(float)> ours;
    std::function<float(float)> reference;
    float from;
    float to;
};

// The distance is counted in steps between neighbouring floats at the size of b, the reference.
// The subtraction is done in double so that it adds no float rounding of its own. For b = 0 the
// step is Epsilon, so the divisor is not zero.
double UlpDistance(float a, float b) {
    return std::fabs(static_cast<double>(a) - static_cast<double>(b)) /
           static_cast<double>(std::nextafter(std::fabs(b), Mathf::Infinity) - std::fabs(b));
}

class MathfTranscendentalTest : public ::testing::TestWithParam<TranscendentalCase> {};

TEST_P(MathfTranscendentalTest, IsWithinOneUlpOfTheCLibrary) {
    const TranscendentalCase& c = GetParam();
    constexpr int kSteps = 20000;
    double worst = 0.0;
    float worstAt = c.from;
    // Both ends of the range are included, which gives 20001 arguments. Only the worst one is
    // kept, so a failing function reports a single line with the argument to look at and not
    // thousands.
    for (int i = 0; i <= kSteps; ++i) {
        const float x = c.from + (c.to - c.from) * static_cast<float>(i) / kSteps;
        const double d = UlpDistance(c.ours(x), c.reference(x));
        if (d > worst) {
            worst = d;
            worstAt = x;
        }
    }
    EXPECT_LE(worst, 1.0) << c.name << " at " << worstAt;
}

// The ranges keep the results in reach of float: Exp stops at -87 and 88, just before results turn
// subnormal or overflow. Atan2 holds its second argument negative, so the sweep crosses the jump
// between -Pi and Pi. LogNearOne covers results close to zero, where a small absolute error is a
// large relative one. Each function is wrapped in a lambda because an overloaded name cannot be
// passed to std::function directly.
INSTANTIATE_TEST_SUITE_P(
    Sweeps, MathfTranscendentalTest,
    ::testing::Values(TranscendentalCase{"Sin", [](float x) { return Mathf::Sin(x); },
                                         [](float x) { return std::sin(x); }, -40, 40},
                      TranscendentalCase{"SinLarge", [](float x) { return Mathf::Sin(x); },
                                         [](float x) { return std::sin(x); }, 1e5f, 1e6f},
                      TranscendentalCase{"Cos", [](float x) { return Mathf::Cos(x); },
                                         [](float x) { return std::cos(x); }, -40, 40},
                      TranscendentalCase{"Tan", [](float x) { return Mathf::Tan(x); },
                                         [](float x) { return std::tan(x); }, -7, 7},
                      TranscendentalCase{"Asin", [](float x) { return Mathf::Asin(x); },
                                         [](float x) { return std::asin(x); }, -1, 1},
                      TranscendentalCase{"Acos", [](float x) { return Mathf::Acos(x); },
                                         [](float x) { return std::acos(x); }, -1, 1},
                      TranscendentalCase{"Atan", [](float x) { return Mathf::Atan(x); },
                                         [](float x) { return std::atan(x); }, -60, 60},
                      TranscendentalCase{"Atan2", [](float x) { return Mathf::Atan2(x, -0.75f); },
                                         [](float x) { return std::atan2(x, -0.75f); }, -9, 9},
                      TranscendentalCase{"Exp", [](float x) { return Mathf::Exp(x); },
                                         [](float x) { return std::exp(x); }, -87, 88},
                      TranscendentalCase{"Exp2", [](float x) { return Mathf::Exp2(x); },
                                         [](float x) { return std::exp2(x); }, -30, 30},
                      TranscendentalCase{"Log", [](float x) { return Mathf::Log(x); },
                                         [](float x) { return std::log(x); }, 1e-6f, 5e4f},
                      TranscendentalCase{"LogNearOne", [](float x) { return Mathf::Log(x); },
                                         [](float x) { return std::log(x); }, 0.9f, 1.1f},
                      TranscendentalCase{"Log2", [](float x) { return Mathf::Log2(x); },
                                         [](float x) { return std::log2(x); }, 1e-6f, 5e4f},
                      TranscendentalCase{"Pow", [](float x) { return Mathf::Pow(x, 2.37f); },
                                         [](float x) { return std::pow(x, 2.37f); }, 0, 300},
                      TranscendentalCase{"PowNegativeExponent", [](float x) { return Mathf::Pow(1.75f, x); },
                                         [](float x) { return std::pow(1.75f, x); }, -120, 120}),
    [](const ::testing::TestParamInfo<TranscendentalCase>& info) { return info.param.name; });

// The double arguments make this exercise double precision, over about -14.6 to 14.6. The limit is
// relative, 8 * 2.2e-16 or roughly 1.8e-15, which float arithmetic could not come near.
TEST(MathfTranscendentalDoubleTest, IsWithinAFewUlpsOfTheCLibrary) {
    double worst = 0.0;
    for (int i = -20000; i <= 20000; ++i) {
        const double x = i * 0.000731;
        // At i = 0 the sine is exactly 0 and a relative error would divide by zero, so the
        // absolute error stands in.
        const auto rel = [](double ours, double reference) {
            return reference == 0.0 ? std::fabs(ours) : std::fabs(ours - reference) / std::fabs(reference);
        };
        worst = std::max({worst, rel(Mathf::Sin(x), std::sin(x)), rel(Mathf::Cos(x), std::cos(x)),
                          rel(Mathf::Atan2(x, 0.3), std::atan2(x, 0.3)), rel(Mathf::Exp(x), std::exp(x))});
    }
    EXPECT_LT(worst, 8 * std::numeric_limits<double>::epsilon());
}

TEST(MathfTranscendentalTest, ExactAndSpecialValues) {
    const float inf = Mathf::Infinity;
    // Negative zero compares equal to zero, so only signbit can tell whether the sign survived.
    EXPECT_TRUE(std::signbit(Mathf::Sin(-0.0f)));
    EXPECT_TRUE(std::signbit(Mathf::Atan(-0.0f)));
    EXPECT_EQ(Mathf::Cos(0.0f), 1.0f);
    // The sign of a zero first argument selects the side: with a negative second argument, +0
    // gives Pi and -0 gives -Pi.
    EXPECT_EQ(Mathf::Atan2(0.0f, -1.0f), Mathf::Pi);
    EXPECT_EQ(Mathf::Atan2(-0.0f, -1.0f), -Mathf::Pi);
    EXPECT_EQ(Mathf::Atan2(1.0f, 0.0f), Mathf::Pi / 2);
    EXPECT_EQ(Mathf::Atan2(inf, -inf), 3 * Mathf::Pi / 4);
    EXPECT_EQ(Mathf::Acos(-1.0f), Mathf::Pi);
    EXPECT_EQ(Mathf::Acos(1.0f), 0.0f);
    EXPECT_EQ(Mathf::Exp(0.0f), 1.0f);
    EXPECT_EQ(Mathf::Exp(-inf), 0.0f);
    EXPECT_EQ(Mathf::Exp(1000.0f), inf);
    EXPECT_EQ(Mathf::Exp2(-2.0f), 0.25f);
    EXPECT_EQ(Mathf::Log2(8.0f), 3.0f);
    EXPECT_EQ(Mathf::Log(1.0f), 0.0f);
    EXPECT_EQ(Mathf::Log(0.0f), -inf);
    EXPECT_EQ(Mathf::Log(inf), inf);
    EXPECT_FLOAT_EQ(Mathf::Log(Mathf::Epsilon), std::log(Mathf::Epsilon));  // Denormal argument.
    EXPECT_EQ(Mathf::Pow(2.0f, 10.0f), 1024.0f);
    // A negative base is allowed with a whole exponent, and an odd one keeps the sign. Exponent 0
    // gives 1 even for a NaN base, as in the C library.
    EXPECT_EQ(Mathf::Pow(-2.0f, 3.0f), -8.0f);
    EXPECT_EQ(Mathf::Pow(-2.0f, -2.0f), 0.25f);
    EXPECT_EQ(Mathf::Pow(kNaN, 0.0f), 1.0f);
    EXPECT_EQ(Mathf::Pow(0.0f, -1.0f), inf);
    EXPECT_EQ(Mathf::Pow(-0.0f, -3.0f), -inf);
    EXPECT_EQ(Mathf::Pow(0.5f, inf), 0.0f);
    EXPECT_EQ(Mathf::Pow(-1.0f, inf), 1.0f);
    EXPECT_FLOAT_EQ(Mathf::Pow(-1.5f, 101.0f), -std::pow(1.5f, 101.0f));
    // NaN is unequal even to itself, so EXPECT_EQ is no use here. The list mixes arguments outside
    // a function's domain with NaN inputs that must carry through; unlike Acos and Asin, Log does
    // not clamp a bad argument.
    for (const float v : {Mathf::Log(-1.0f), Mathf::Pow(-2.0f, 0.5f), Mathf::Sin(inf), Mathf::Cos(kNaN),
                          Mathf::Tan(-inf), Mathf::Atan2(kNaN, 1.0f), Mathf::Exp(kNaN)}) {
        EXPECT_TRUE(std::isnan(v));
    }
}

}  // namespace
}  // namespace Engine
