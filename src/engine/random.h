#pragma once
// The game's shared random generator. Seedable, so that tests and replays are repeatable.
#include <cstdint>
#include <random>

namespace engine {

class Random {
 public:
  explicit Random(uint32_t seed = std::random_device{}()) : gen_(seed) {}
  void seed(uint32_t s) { gen_.seed(s); }
  // A float between a and b, both ends included.
  float range(float a, float b) {
    if (a > b) std::swap(a, b);
    std::uniform_int_distribution<uint32_t> d(0, kSteps);
    return a + (b - a) * (static_cast<float>(d(gen_)) / static_cast<float>(kSteps));
  }
  // An integer from 0 up to n - 1; 0 when n is not positive.
  int below(int n) {
    if (n <= 0) return 0;
    return std::uniform_int_distribution<int>(0, n - 1)(gen_);
  }
  // An integer from a up to b - 1.
  int range(int a, int b) { return b <= a ? a : a + below(b - a); }

 private:
  static constexpr uint32_t kSteps = 1u << 24;
  std::mt19937 gen_;
};

}  // namespace engine
