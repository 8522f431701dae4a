// The picture's model of the game: which way the vehicle travels for its orientation.
#include <gtest/gtest.h>

#include "sim/vehicle_travel.h"

namespace airdrift::sim {
namespace {

// One heading case: a name, the orientation set, and the position expected after the move.
struct Heading {
  const char* name;
  Orientation orientation;
  Position expected;  // after one second at 10 m/s
};

// Shows the case by its name in gtest output.
void PrintTo(const Heading& h, std::ostream* out) { *out << h.name; }

class MoveVehicleTest : public ::testing::TestWithParam<Heading> {};

// At 10 m/s for 1000 ms, the vehicle should cover 10 m along the heading from the model's starting
// position of 0, 0, 0. The 1e-4 tolerance allows for rounding in the trigonometry.
TEST_P(MoveVehicleTest, TravelsAlongTheHeading) {
  GameModel model;
  model.speed = 10.0f;
  model.orientation = GetParam().orientation;
  MoveVehicle(model, 1000);
  EXPECT_NEAR(model.position.east, GetParam().expected.east, 1e-4);
  EXPECT_NEAR(model.position.north, GetParam().expected.north, 1e-4);
  EXPECT_NEAR(model.position.height, GetParam().expected.height, 1e-4);
}

// The horizontal share of the distance at a 30 degree pitch. The height share is then 10 * 0.5 =
// 5.
constexpr double kCos30 = 0.8660254037844386;

// Nose down from height 0 keeps the north distance but leaves the height at 0, since the model
// stops the vehicle at the ground.
INSTANTIATE_TEST_SUITE_P(
    Headings, MoveVehicleTest,
    ::testing::Values(Heading{"YawZeroIsNorth", {0, 0, 0}, {0, 10, 0}},
                      Heading{"PositiveYawTurnsLeftToWest", {0, 0, 90}, {-10, 0, 0}},
                      Heading{"NegativeYawTurnsRightToEast", {0, 0, -90}, {10, 0, 0}},
                      Heading{"HalfTurnIsSouth", {0, 0, 180}, {0, -10, 0}},
                      Heading{"PositivePitchRaisesTheNose", {30, 0, 0}, {0, 10 * kCos30, 5}},
                      Heading{"NoseDownStopsAtTheGround", {-30, 0, 0}, {0, 10 * kCos30, 0}}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

TEST(MoveVehicle, StaysPutWithNobodyInIt) {
  GameModel model;
  model.speed = 10.0f;
  // With no one seated, even a speed of 10 moves nothing.
  model.seated = false;
  MoveVehicle(model, 1000);
  EXPECT_EQ(model.position.east, 0.0);
  EXPECT_EQ(model.position.north, 0.0);
}

}  // namespace
}  // namespace airdrift::sim
