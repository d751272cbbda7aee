/*
 * Checks how an accuracy becomes a grade by feeding a table of values to Grade::Of and comparing
 * the text Grade::Name gives for the result.
 */
#include "game/action_chain/Grade.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

using Game::ActionChain::Grade;

struct GradeCase {
    float accuracy;
    const char* grade;
};

class GradeTest : public testing::TestWithParam<GradeCase> {};

// Each bound belongs to the grade above it.
TEST_P(GradeTest, GradesTheAccuracyByItsBounds) {
    const GradeCase& c = GetParam();
    EXPECT_EQ(std::string(Grade::Name(Grade::Of(c.accuracy))), c.grade) << c.accuracy;
}

// Values come in pairs around a bound: 75 is still Good while 74.99 is already Rough. nextafter
// gives the largest float below 97, and NaN, which compares false with every bound, must end in
// the lowest grade.
INSTANTIATE_TEST_SUITE_P(Bounds, GradeTest,
                         testing::Values(GradeCase{100, "Perfect"}, GradeCase{97, "Perfect"},
                                         GradeCase{std::nextafter(97.0f, 0.0f), "Great"},
                                         GradeCase{90, "Great"}, GradeCase{89.99f, "Good"},
                                         GradeCase{75, "Good"}, GradeCase{74.99f, "Rough"},
                                         GradeCase{40, "Rough"}, GradeCase{39.99f, "Ruined"},
                                         GradeCase{0, "Ruined"},
                                         GradeCase{std::numeric_limits<float>::quiet_NaN(), "Ruined"}));

}  // namespace
