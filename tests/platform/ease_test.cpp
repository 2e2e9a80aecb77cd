/*
 * Checks the easing curves by value: exact ends, no jump near them, known points, symmetry,
 * overshoot and names. The general tests loop over the numbers below kEaseCount, so they cover a
 * new curve once the count includes it, while the tables need a row added by hand.
 */
#include "platform/ease.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace lk {
namespace {

// The loops rely on the enumerators being numbered from 0 without gaps.
Ease ease_at(int i) {
  return static_cast<Ease>(i);
}

TEST(EaseTest, EndpointsAreExactAndTimeIsClamped) {
  for (int i = 0; i < kEaseCount; ++i) {
    const Ease e = ease_at(i);
    SCOPED_TRACE(ease_name(e));
    EXPECT_EQ(ease(e, 0.f), 0.f);
    EXPECT_EQ(ease(e, 1.f), 1.f);
    EXPECT_EQ(ease(e, -0.5f), 0.f);
    EXPECT_EQ(ease(e, 3.f), 1.f);
    // NaN fails every ordered comparison, so a plain range check could let it through; it must
    // count as time 0.
    EXPECT_EQ(ease(e, std::numeric_limits<float>::quiet_NaN()), 0.f);
  }
}

// The curves meet their exact endpoints continuously: a wrong sign or constant shows as a jump.
TEST(EaseTest, CurvesApproachTheirEndpoints) {
  for (int i = 0; i < kEaseCount; ++i) {
    const Ease e = ease_at(i);
    SCOPED_TRACE(ease_name(e));
    EXPECT_NEAR(ease(e, 1e-4f), 0.f, 0.01f);
    EXPECT_NEAR(ease(e, 1 - 1e-4f), 1.f, 0.01f);
  }
}

TEST(EaseTest, KnownValues) {
  struct Case {
    Ease e;
    float t, value;
  };
  // InOutQuad is 2t^2 in its first half, so 0.25 gives 2 * 0.0625 = 0.125. InExpo is 2^(10t - 10),
  // so 0.5 gives 2^-5 = 0.03125. At 0.5 an in curve and its out curve add up to 1.
  const Case cases[] = {
      {Ease::Linear, 0.3f, 0.3f},
      {Ease::InQuad, 0.5f, 0.25f},
      {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InOutQuad, 0.25f, 0.125f},
      {Ease::InOutQuad, 0.75f, 0.875f},
      {Ease::InCubic, 0.5f, 0.125f},
      {Ease::OutCubic, 0.5f, 0.875f},
      {Ease::InQuart, 0.5f, 0.0625f},
      {Ease::OutQuart, 0.5f, 0.9375f},
      {Ease::OutSine, 0.5f, std::sqrt(0.5f)},
      {Ease::InSine, 0.5f, 1 - std::sqrt(0.5f)},
      {Ease::InExpo, 0.5f, 0.03125f},
      {Ease::OutExpo, 0.5f, 0.96875f},
      {Ease::OutBounce, 0.5f, 0.765625f},
      {Ease::InBounce, 0.5f, 0.234375f},
      {Ease::OutBack, 0.5f, 1.0876975f},
      {Ease::InBack, 0.5f, -0.0876975f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ease_name(c.e));
    EXPECT_NEAR(ease(c.e, c.t), c.value, 1e-5f);
  }
  // Every in-out curve is symmetric about its middle.
  for (Ease e : {Ease::InOutQuad, Ease::InOutCubic, Ease::InOutQuart, Ease::InOutSine,
                 Ease::InOutExpo, Ease::InOutBack, Ease::InOutBounce, Ease::InOutElastic}) {
    SCOPED_TRACE(ease_name(e));
    EXPECT_NEAR(ease(e, 0.5f), 0.5f, 1e-5f);
    EXPECT_NEAR(ease(e, 0.2f) + ease(e, 0.8f), 1.f, 1e-5f);
  }
}

TEST(EaseTest, BackAndElasticOvershoot) {
  // Only time is clamped. Results may leave 0..1, so callers cannot rely on that range.
  EXPECT_LT(ease(Ease::InBack, 0.2f), 0.f);
  EXPECT_GT(ease(Ease::OutBack, 0.8f), 1.f);
  EXPECT_GT(ease(Ease::OutElastic, 0.1f), 1.f);
}

TEST(EaseTest, NamesRoundTrip) {
  for (int i = 0; i < kEaseCount; ++i) {
    const Ease e = ease_at(i);
    EXPECT_EQ(ease_from_name(ease_name(e)), e) << ease_name(e);
  }
  EXPECT_STREQ(ease_name(Ease::InOutElastic), "InOutElastic");
  EXPECT_EQ(ease_from_name("OutQuad"), Ease::OutQuad);
  // Names match whole and case-sensitively, without trimming.
  for (const char* bad : {"", "outQuad", "OutQuad ", "Quad", "Bogus"})
    EXPECT_EQ(ease_from_name(bad), std::nullopt) << bad;
  EXPECT_EQ(kDefaultEase, Ease::OutQuad);
}

}  // namespace
}  // namespace lk
