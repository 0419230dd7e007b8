#pragma once
// The shape of a jump: a kicker, a gap and a landing ramp, sized so that a car
// leaving the lip anywhere between a slowest and a fastest speed clears the
// gap and touches down on the landing ramp. Heights are relative to the lip.
namespace skyramp::track {

struct JumpShape {
  float kickerLength = 14.0f;  // kicker profile: height = kickerHeight * (x / kickerLength)^2
  float kickerHeight = 1.5f;
  float gap = 12.0f;           // from the lip to the landing's front edge
  float landingTop = -0.5f;    // height of the landing's front edge above the lip
  float landingSlope = 0.2f;   // downhill grade where the landing starts; it flattens out by its end
  float landingLength = 30.0f;

  // Tangent of the angle a car leaves the lip at.
  float LipSlope() const { return kickerLength > 0.0f ? 2.0f * kickerHeight / kickerLength : 0.0f; }
  // Height of the landing surface `s` metres past its front edge, relative to the lip.
  float LandingHeight(float s) const;
};

struct JumpRequest {
  float kickerLength = 14.0f;
  float kickerHeight = 1.5f;  // 0: a drop off the road's end
  float gap = 12.0f;
  float slowest = 23.5f;  // m/s at the lip
  float fastest = 37.0f;  // m/s at the lip
  // A landing above the lip makes a gap that only a fast car clears.
  bool allowHigherLanding = false;
};

JumpShape DesignJump(const JumpRequest& request);

// Where a car leaving the lip at `speed` (m/s) first touches the landing, in
// metres from the lip along the ground; negative when it falls into the gap.
float LandingDistance(const JumpShape& shape, float speed);

}  // namespace skyramp::track
