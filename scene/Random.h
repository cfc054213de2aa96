#pragma once
#include "platform/Runtime.h"

// A uniform number in [0, 1): the generator's 0..32767 times the
// single-precision constant 2^-15 + 2^-30, the product in double, so the
// largest value is 1 - 2^-30.
inline double Random01() { return platform::NextRandom() * double(3.0518509e-05f); }

// A random index below n; the truncation never reaches n.
inline int RandomIndex(int n) { return static_cast<int>(Random01() * n); }
