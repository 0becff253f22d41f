// The skyline of one front, for two searched coordinates: the front's
// members that no newer member matches, that is, is not worse than in every
// coordinate. The member a probe looks for, the newest not worse than the
// candidate, is always one of them: a newer member that matched it would be
// not worse than the candidate too. The front's newest member stays in the
// newest-member tree (newesttree.h), which the probe asks first, and joins
// the skyline when the next member arrives; until then the members it matches
// stay, but none of them is the answer when it is not.
//
// With two coordinates a front's skyline stays small (about 42 members at a
// probe for 10^5 uniform rows of three objectives, 86 for 10^6), so scanning
// it, four members at a time, beats searching trees; a front whose skyline
// outgrows kSkylineMost moves its members to the front's forest (forest.h)
// for good.
//
// Members stand in member index order, newest last. A member that a newcomer
// matches is dropped where it stands: its single-precision coordinates become
// NaN, which passes no screen (a member's own never are: the index holds NaN
// as -inf), and the gaps are closed once they make a fifth of the skyline.
//
// Contract of the search: the highest member index of a member not worse
// than the query in both coordinates, or -1 when there is none.
#ifndef CALVORIN_SKYLINE_H
#define CALVORIN_SKYLINE_H

#include "forest.h"

const int32_t kSkylineCoordinates = 2;
const int32_t kSkylineMost = 512;  // members a skyline holds before its front moves to its forest

struct Skyline {
    bool outgrown;         // the members stand in the front's forest instead
    int32_t count;         // members held, the dropped ones among them
    int32_t dropped;
    int32_t room;          // a multiple of four
    int32_t *memberIndex;  // rising
    double *point;         // count x 2 coordinates
    float *single;         // coordinate m of the i-th member at m * room + i, in single precision
};

// Adds member j, above every member index the skyline holds, with its two
// coordinates at point, and drops the members it is not worse than. False
// only when memory runs out.
bool addToSkyline(Skyline *skyline, int32_t j, const double *point);
// The search of the contract above; *at is set to where the member's
// coordinates are kept.
int32_t searchSkyline(const Skyline *skyline, const Query &q, const double **at);
// Hands the members to forest, oldest first, and marks the skyline outgrown.
// Members it dropped are never an answer, so the forest does without them.
// False only when memory runs out.
bool moveToForest(Skyline *skyline, FrontForest *forest, int32_t splitFrom);
void releaseSkyline(Skyline *skyline);
// The skyline's invariant: member indexes rising, the dropped members' lanes
// NaN and counted, the others the coordinates in single precision, and no
// held member matched by a newer held one.
bool skylineIsSound(const Skyline *skyline);

#endif
