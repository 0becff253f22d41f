// The key ladder of ladder.h: its growth, one key's update and the count of
// keys below a value.
#include "ladder.h"

#include "check.h"
#include "memory.h"
#include "screen.h"

namespace {

inline double infinity() { return __builtin_huge_val(); }

// Entries of level l for room keys: at least one block.
inline int64_t levelRoom(int64_t room, int32_t l) {
    int64_t entries = room >> (4 * l);
    return entries < kLadderBlock ? kLadderBlock : entries;
}

inline int32_t levelsFor(int64_t room) {
    int32_t levels = 1;
    while (levelRoom(room, levels - 1) > kLadderBlock) ++levels;
    return levels;
}

// Fills entries [from, to) with +inf: one written, then copied in doubling
// runs, which no compiler turns into a pattern-filling call that the
// MEX-files do not import.
void fillInfinity(double *entries, int64_t from, int64_t to) {
    if (from >= to) return;
    entries[from] = infinity();
    for (int64_t done = 1; done < to - from; done *= 2) {
        const int64_t run = done < to - from - done ? done : to - from - done;
        memcpy(entries + from + done, entries + from, (size_t)run * sizeof(double));
    }
}

// Sets entry j of level l and the entries above that copy it.
void setEntry(KeyLadder *ladder, int32_t l, int32_t j, double key) {
    for (;;) {
        ladder->level[l][j] = key;
        if (l + 1 >= ladder->levels || j % kLadderBlock != kLadderBlock - 1) return;
        j /= kLadderBlock;
        ++l;
    }
}

// Doubles level 0's room (from none to one block), pads the new room with
// +inf and rebuilds the levels above.
bool growLadder(KeyLadder *ladder) {
    // Checked before the levels above are rebuilt, which would mend them.
    CALVORIN_ASSERT(ladderIsSound(ladder));
    const int64_t room = ladder->room == 0 ? kLadderBlock : 2 * ladder->room;
    const int32_t levels = levelsFor(room);
    if (levels > kLadderLevels) return false;
    for (int32_t l = 0; l < levels; ++l) {
        const int64_t before = l < ladder->levels ? levelRoom(ladder->room, l) : 0;
        const int64_t after = levelRoom(room, l);
        if (before == after) continue;
        double *entries = static_cast<double *>(calvorinResizeMemory(ladder->level[l], (size_t)after * sizeof(double)));
        if (entries == nullptr) return false;
        fillInfinity(entries, before, after);
        ladder->level[l] = entries;
    }
    ladder->room = room;
    ladder->levels = levels;
    for (int32_t l = 1; l < levels; ++l) {
        const double *below = ladder->level[l - 1];
        for (int64_t j = 0; j < levelRoom(room, l) && j * kLadderBlock < levelRoom(room, l - 1); ++j)
            ladder->level[l][j] = below[j * kLadderBlock + kLadderBlock - 1];
    }
    return true;
}

// Entries of a block below w (or not above it), two at a time: each
// comparison gives all ones or zero per lane.

inline int32_t countBelow(const double *block, double w, bool orEqual) {
    const Pair limit = {w, w};
    PairMask sum = {0, 0};
    for (int32_t i = 0; i < kLadderBlock; i += 2) {
        Pair x;
        memcpy(&x, block + i, sizeof x);
        sum += orEqual ? (PairMask)(x <= limit) : (PairMask)(x < limit);
    }
    return (int32_t) - (sum[0] + sum[1]);
}

}  // namespace

bool ladderPut(KeyLadder *ladder, int32_t k, double key) {
    CALVORIN_ASSERT(k >= 0 && k <= ladder->count);
    CALVORIN_ASSERT(!(k > 0 && ladderKey(ladder, k - 1) > key) &&
                    !(k + 1 < ladder->count && ladderKey(ladder, k + 1) < key));
    if (k == ladder->count) {
        if (k == ladder->room && !growLadder(ladder)) return false;
        ladder->count = k + 1;
    }
    setEntry(ladder, 0, k, key);
    return true;
}

double ladderKey(const KeyLadder *ladder, int32_t k) { return ladder->level[0][k]; }

// Descends from the top block: the entries below w in the block at hand
// count the blocks of the level below wholly below w, and the next of those
// holds the boundary. When there is no next block, or the block at hand is
// wholly below w (its parent entry, its last, was not, unless every key is
// below w), every key is below w.
int32_t ladderRank(const KeyLadder *ladder, double w, bool orEqual) {
    int64_t index = 0;
    for (int32_t l = ladder->levels - 1; l >= 0; --l) {
        const int32_t below = countBelow(ladder->level[l] + index * kLadderBlock, w, orEqual);
        index = index * kLadderBlock + below;
        if (below == kLadderBlock || (l > 0 && index * kLadderBlock >= levelRoom(ladder->room, l - 1)))
            return ladder->count;
    }
    return index < ladder->count ? (int32_t)index : ladder->count;
}

bool ladderIsSound(const KeyLadder *ladder) {
    if (ladder->room == 0) return ladder->count == 0 && ladder->levels == 0;
    if (ladder->count > ladder->room || ladder->levels != levelsFor(ladder->room)) return false;
    const double *keys = ladder->level[0];
    for (int64_t j = 0; j < ladder->room; ++j) {
        if (j > 0 && j < ladder->count && keys[j - 1] > keys[j]) return false;
        if (j >= ladder->count && keys[j] != infinity()) return false;
    }
    for (int32_t l = 1; l < ladder->levels; ++l) {
        for (int64_t j = 0; j < levelRoom(ladder->room, l); ++j) {
            const int64_t last = j * kLadderBlock + kLadderBlock - 1;
            const double expected = last < levelRoom(ladder->room, l - 1) ? ladder->level[l - 1][last] : infinity();
            if (!(ladder->level[l][j] == expected)) return false;
        }
    }
    return levelRoom(ladder->room, ladder->levels - 1) == kLadderBlock;
}

void releaseLadder(KeyLadder *ladder) {
    for (int32_t l = 0; l < kLadderLevels; ++l) {
        calvorinReleaseMemory(ladder->level[l]);
        ladder->level[l] = nullptr;
    }
    ladder->count = 0;
    ladder->room = 0;
    ladder->levels = 0;
}
