// What the start-up benchmark's launcher and its reference programs agree on: the window's
// size, their titles, and the colour their first frame is cleared to (the demo's sky).
#pragma once

namespace startup_bench {

constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr const char* kMinimalTitle = "minimal GL window";
constexpr const char* kSameSceneTitle = "same scene GL window";
constexpr float kSkyRed = 0.46484375f, kSkyGreen = 0.73046875f, kSkyBlue = 0.99609375f;

} // namespace startup_bench
