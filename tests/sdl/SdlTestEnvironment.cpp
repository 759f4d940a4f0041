// Every SDL test runs on SDL's dummy video and audio drivers: no display is needed, nothing is
// heard, and the results do not depend on the machine's sound card or screen.
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

class DummyDrivers : public ::testing::Environment {
  public:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
};

const ::testing::Environment* const kDummyDrivers =
    ::testing::AddGlobalTestEnvironment(new DummyDrivers);

}  // namespace
