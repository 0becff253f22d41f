// The key ladder: keys in non-decreasing order with levels of block maxima
// above them, so that the number of keys below a value costs one block of
// kLadderBlock per level. Level 0 holds the keys, padded with +inf; entry j
// of level l > 0 is the last (the largest) entry of block j of level l - 1.
#ifndef CALVORIN_LADDER_H
#define CALVORIN_LADDER_H

#include "libc.h"

const int32_t kLadderBlock = 16;
const int32_t kLadderLevels = 8;  // 16^8 keys, more than there can be fronts
struct KeyLadder {
    int32_t count;   // keys held
    int32_t levels;  // levels in use; the top one is a single block
    int64_t room;    // keys level 0 has room for: a power of two, at least one block
    double *level[kLadderLevels];
};
// Sets key k, or appends it when k is the count; the caller keeps the keys
// in order. False only when memory runs out.
bool ladderPut(KeyLadder *ladder, int32_t k, double key);
double ladderKey(const KeyLadder *ladder, int32_t k);
// Keys below w, or not above it.
int32_t ladderRank(const KeyLadder *ladder, double w, bool orEqual);
// The ladder's invariant: keys in order, +inf beyond them, each entry above
// level 0 the last of its block below, the top level a single block.
bool ladderIsSound(const KeyLadder *ladder);
void releaseLadder(KeyLadder *ladder);

#endif
