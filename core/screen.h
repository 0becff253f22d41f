// The comparisons the index's searches share: "not worse in any coordinate",
// exactly in double precision, and as a screen in single precision that four
// members pass at once. A screen only ever passes more members than the exact
// test does, never fewer: the conversion to float is monotone, so a value at
// or below another stays at or below it.
#ifndef CALVORIN_SCREEN_H
#define CALVORIN_SCREEN_H

#include "libc.h"

// Coordinate m of four members, and which of them pass.
typedef float Lanes __attribute__((vector_size(4 * sizeof(float))));
typedef int32_t LaneMask __attribute__((vector_size(4 * sizeof(int32_t))));
// Two doubles at once, and the all-ones-or-zero lanes a comparison of them gives.
typedef double Pair __attribute__((vector_size(16)));
typedef int64_t PairMask __attribute__((vector_size(16)));

// Coordinates padded to whole vectors of four; the padding never decides.
inline int32_t paddedWidth(int32_t d) { return (d + 3) / 4 * 4; }
// Members in whole groups of four.
inline int32_t paddedGroups(int32_t members) { return (members + 3) / 4 * 4; }

// Whether point p is not worse than c in any of its coordinates. D > 0 fixes
// the number of coordinates at compile time, for the common small cases;
// D = 0 takes it from d. Every function templated on D below does the same.
template <int32_t D>
inline bool notWorse(const double *p, const double *c, int32_t d) {
    const int32_t n = D > 0 ? D : d;
    for (int32_t m = 0; m < n; ++m)
        if (p[m] > c[m]) return false;
    return true;
}

// One bit per lane: set where the lane is all ones.
inline uint32_t laneBits(LaneMask mask) {
#if defined(__SSE__)
    return (uint32_t)__builtin_ia32_movmskps((Lanes)mask);
#else
    return (uint32_t)(mask[0] != 0) | (uint32_t)(mask[1] != 0) << 1 | (uint32_t)(mask[2] != 0) << 2 |
           (uint32_t)(mask[3] != 0) << 3;
#endif
}

// Four members whose coordinate m stands at first + m * stride, one lane
// each: as bits, those whose sketch is not worse than the candidate's single
// precision coordinates in any coordinate, every coordinate without a branch.
// With Above, those that the candidate is not worse than instead. A NaN lane
// passes neither way.
template <int32_t D, bool Above = false>
inline uint32_t screenFour(const float *first, size_t stride, const float *single, int32_t d) {
    const int32_t n = D > 0 ? D : d;
    LaneMask pass = {-1, -1, -1, -1};
    for (int32_t m = 0; m < n; ++m) {
        Lanes lanes;
        memcpy(&lanes, first + (size_t)m * stride, sizeof lanes);
        const Lanes limit = {single[m], single[m], single[m], single[m]};
        pass &= Above ? (LaneMask)(lanes >= limit) : (LaneMask)(lanes <= limit);
    }
    return laneBits(pass);
}

// Whether minima (padded with -inf) are worse than the candidate's in some
// coordinate, in single precision: then they are in full precision too.
template <int32_t D>
inline bool anyWorse(const float *minima, const float *single, int32_t d) {
    const int32_t padded = paddedWidth(D > 0 ? D : d);
    LaneMask worse = {0, 0, 0, 0};
    for (int32_t m = 0; m < padded; m += 4) {
        Lanes a, b;
        memcpy(&a, minima + m, sizeof a);
        memcpy(&b, single + m, sizeof b);
        worse |= (LaneMask)(a > b);
    }
    return laneBits(worse) != 0;
}

#endif
