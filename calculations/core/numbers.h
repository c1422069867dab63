#pragma once

#include <cfloat>

// Case quantities are either single (float) or double (double) and the program shows exactly
// what those classes compute, so nothing may evaluate float arithmetic in a wider type.
static_assert(FLT_EVAL_METHOD == 0, "float arithmetic must round to float at every step");
static_assert(sizeof(float) == 4 && sizeof(double) == 8);

enum class Precision { Single, Double };

template <typename T> constexpr Precision precisionOf();
template <> constexpr Precision precisionOf<float>()
{
    return Precision::Single;
}
template <> constexpr Precision precisionOf<double>()
{
    return Precision::Double;
}
