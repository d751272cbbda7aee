#pragma once

#include <cmath>
#include <limits>

namespace Engine {

// Scalar helpers shared by the vector, quaternion and matrix types. Angles are in radians unless a name
// says otherwise.
struct Mathf {
    Mathf() = delete;

    static constexpr float Pi = 3.14159265358979323846f;
    static constexpr float Deg2Rad = Pi / 180.0f;
    static constexpr float Rad2Deg = 180.0f / Pi;
    // Smallest positive (denormal) float, 1.401298e-45.
    static constexpr float Epsilon = std::numeric_limits<float>::denorm_min();
    static constexpr float Infinity = std::numeric_limits<float>::infinity();
    static constexpr float NegativeInfinity = -std::numeric_limits<float>::infinity();

    static constexpr float Min(float a, float b) { return a < b ? a : b; }
    static constexpr float Max(float a, float b) { return a > b ? a : b; }
    static constexpr int Min(int a, int b) { return a < b ? a : b; }
    static constexpr int Max(int a, int b) { return a > b ? a : b; }

    static constexpr float Abs(float v) { return v < 0.0f ? -v : v; }
    // Saturates: Abs(INT_MIN) is INT_MAX.
    static constexpr int Abs(int v) {
        if (v == std::numeric_limits<int>::min()) {
            return std::numeric_limits<int>::max();
        }
        return v < 0 ? -v : v;
    }

    // 1 for zero and positive values, -1 otherwise.
    static constexpr float Sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }

    static constexpr float Clamp(float value, float min, float max) {
        if (value < min) {
            return min;
        }
        if (value > max) {
            return max;
        }
        return value;
    }
    static constexpr int Clamp(int value, int min, int max) {
        if (value < min) {
            return min;
        }
        if (value > max) {
            return max;
        }
        return value;
    }
    static constexpr float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }

    // t is clamped to [0, 1].
    static constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    static constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    // Where value lies between a and b, clamped to [0, 1]; 0 when a == b.
    static float InverseLerp(float a, float b, float value);
    // Lerp along the shortest way round a circle of degrees.
    static float LerpAngle(float a, float b, float t);

    // Steps current towards target by at most maxDelta without overshooting.
    static float MoveTowards(float current, float target, float maxDelta);
    // MoveTowards for degrees, taking the shortest way round.
    static float MoveTowardsAngle(float current, float target, float maxDelta);
    // Hermite ease between from and to; t is clamped to [0, 1].
    static float SmoothStep(float from, float to, float t);

    // |b - a| below a relative tolerance of 1e-6, or below 8 * Epsilon near zero.
    static bool Approximately(float a, float b);

    // Wraps t into [0, length); 0 when length is 0.
    static float Repeat(float t, float length);
    // Bounces t between 0 and length.
    static float PingPong(float t, float length);
    // Shortest signed difference target - current in degrees, in (-180, 180].
    static float DeltaAngle(float current, float target);

    // Round halves to the even neighbour: 2.5 -> 2, 3.5 -> 4, -2.5 -> -2. Non-finite values pass through.
    static float Round(float v);
    // The *ToInt functions saturate instead of overflowing: NaN gives 0, results >= 2^31 (and +inf) give
    // INT_MAX, results below -2^31 (and -inf) give INT_MIN.
    static int RoundToInt(float v);
    static int FloorToInt(float v);
    static int CeilToInt(float v);

    // Truncating division that never faults: b == 0 gives 0, INT_MIN / -1 wraps to INT_MIN.
    static constexpr int DivInt(int a, int b) {
        if (b == 0) {
            return 0;
        }
        if (b == -1) {
            return a == std::numeric_limits<int>::min() ? a : -a;
        }
        return a / b;
    }
    // Remainder with the sign of a (like %) that never faults: b == 0 gives a, x % -1 gives 0.
    static constexpr int ModInt(int a, int b) {
        if (b == 0) {
            return a;
        }
        if (b == -1) {
            return 0;
        }
        return a % b;
    }

    static bool IsFinite(float v) { return std::isfinite(v); }
    // Floor, Ceil and Sqrt are exact (correctly rounded) in IEEE arithmetic, so the C library's are used.
    static float Floor(float v) { return std::floor(v); }
    static float Ceil(float v) { return std::ceil(v); }
    static float Sqrt(float v) { return std::sqrt(v); }

    // The transcendental functions are our own, built from + - * / and sqrt only, so a seeded game
    // computes the same bits under every compiler and C library (their sin, pow, ... differ in the last
    // bits). They are evaluated in double: the float forms are within one unit in the last place of the
    // exact result, the double forms within a few. Special values (NaN, infinities, signed zeros) follow
    // the C library's rules.
    static float Sin(float radians) { return static_cast<float>(Sin(static_cast<double>(radians))); }
    static float Cos(float radians) { return static_cast<float>(Cos(static_cast<double>(radians))); }
    static float Tan(float radians) { return static_cast<float>(Tan(static_cast<double>(radians))); }
    // Asin and Acos clamp their argument to [-1, 1] so rounding noise never yields NaN.
    static float Asin(float v) { return static_cast<float>(Asin(static_cast<double>(v))); }
    static float Acos(float v) { return static_cast<float>(Acos(static_cast<double>(v))); }
    static float Atan(float v) { return static_cast<float>(Atan(static_cast<double>(v))); }
    static float Atan2(float y, float x) {
        return static_cast<float>(Atan2(static_cast<double>(y), static_cast<double>(x)));
    }
    static float Exp(float v) { return static_cast<float>(Exp(static_cast<double>(v))); }
    static float Exp2(float v) { return static_cast<float>(Exp2(static_cast<double>(v))); }
    // Log of zero is -infinity, of a negative value NaN.
    static float Log(float v) { return static_cast<float>(Log(static_cast<double>(v))); }
    static float Log2(float v) { return static_cast<float>(Log2(static_cast<double>(v))); }
    // A negative base gives NaN unless p is an integer; Pow(x, 0) is 1 for every x.
    static float Pow(float v, float p) {
        return static_cast<float>(Pow(static_cast<double>(v), static_cast<double>(p)));
    }

    static double Sin(double radians);
    static double Cos(double radians);
    static double Tan(double radians);
    static double Asin(double v);
    static double Acos(double v);
    static double Atan(double v);
    static double Atan2(double y, double x);
    static double Exp(double v);
    static double Exp2(double v);
    static double Log(double v);
    static double Log2(double v);
    static double Pow(double v, double p);
};

}  // namespace Engine
