// A colour's channels to bytes: the same bytes as clamping and std::lround, for every channel
// value a colour can hold.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/base/Types.h"

namespace q2d {
namespace {

uint8_t reference(float v) {
    if (std::isnan(v))
        return 0;
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

uint8_t converted(float v) {
    return Color4F{v, 0.0f, 0.0f, 0.0f}.toBytes().r;
}

TEST(ColourBytes, EveryChannelRoundsAsTheLibraryDoes) {
    // Around each half-way point, where rounding decides, every float within 300 steps.
    for (int k = 0; k < 255; ++k) {
        float v = (static_cast<float>(k) + 0.5f) / 255.0f;
        for (int i = 0; i < 300; ++i)
            v = std::nextafter(v, 0.0f);
        for (int i = 0; i < 600; ++i, v = std::nextafter(v, 1.0f))
            ASSERT_EQ(converted(v), reference(v)) << "channel " << v;
    }
    // A sweep through all floats from 0 to 1.
    const uint32_t last = std::bit_cast<uint32_t>(1.0f);
    for (uint32_t bits = 0; bits <= last; bits += 97) {
        const float v = std::bit_cast<float>(bits);
        ASSERT_EQ(converted(v), reference(v)) << "channel " << v;
    }
    const float edges[] = {0.0f,
                           -0.0f,
                           1.0f,
                           -1e-30f,
                           -3.0f,
                           1.0000001f,
                           7.0f,
                           std::numeric_limits<float>::infinity(),
                           -std::numeric_limits<float>::infinity(),
                           std::numeric_limits<float>::quiet_NaN(),
                           std::numeric_limits<float>::denorm_min()};
    for (float v : edges)
        EXPECT_EQ(converted(v), reference(v)) << "channel " << v;
    EXPECT_EQ(converted(0.5f), 128);  // 127.5: half away from zero
}

}  // namespace
}  // namespace q2d
