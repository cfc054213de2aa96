#pragma once

// s(x) = x * x * (3 - 2x), for x in [0, 1].
inline double SmoothStep(double x) { return x * x * (3.0 - 2.0 * x); }
