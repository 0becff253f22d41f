// The fast probe's structures on their own, each against the obvious answer
// and its own invariant after every change: the key ladder against
// lower_bound and upper_bound, and the k-d tree's, the forest's and the
// skyline's searches against a scan for the highest member index not worse
// than the query. Sizes cross every level of the ladder and every merge of
// the forest that a front of a few thousand members meets.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "forest.h"
#include "ladder.h"
#include "memory.h"
#include "skyline.h"

namespace {

// Values from a small grid, so that ties in every coordinate are common, or
// continuous; both as the index holds them.
double draw(std::mt19937 &random, bool grid) {
    return grid ? static_cast<double>(random() % 7) : std::uniform_real_distribution<>(-1, 1)(random);
}

TEST(KeyLadder, RanksMatchLowerAndUpperBoundThroughEveryLevel) {
    std::mt19937 random(3);
    for (bool grid : {true, false}) {
        KeyLadder ladder = {};
        std::vector<double> keys;
        for (int32_t n = 0; n < 5000; ++n) {
            // Mostly a new key, sometimes a key raised or lowered in place
            // within its neighbours, as a front's newest member changes.
            const int32_t k = n > 0 && random() % 3 == 0 ? static_cast<int32_t>(random() % keys.size())
                                                         : static_cast<int32_t>(keys.size());
            const double low = k > 0 ? keys[k - 1] : -1e6;
            const double high = k + 1 < static_cast<int32_t>(keys.size()) ? keys[k + 1] : low + 1 + 7 * grid;
            const double key = grid ? std::floor(low + (high - low) * std::uniform_real_distribution<>(0, 1)(random))
                                    : low + (high - low) * std::uniform_real_distribution<>(0, 1)(random);
            ASSERT_TRUE(ladderPut(&ladder, k, std::max(low, std::min(key, high))));
            if (k == static_cast<int32_t>(keys.size())) keys.push_back(0);
            keys[k] = std::max(low, std::min(key, high));
            ASSERT_EQ(ladder.count, static_cast<int32_t>(keys.size()));
            ASSERT_TRUE(ladderIsSound(&ladder)) << n << " keys placed";
            // Every size up to the third level, then now and then.
            if (n > 300 && n % 97 != 0) continue;
            std::vector<double> probes = {-HUGE_VAL, HUGE_VAL, keys[k], keys.front(), keys.back()};
            for (int32_t i = 0; i < 8; ++i) {
                probes.push_back(keys[random() % keys.size()]);
                probes.push_back(std::nextafter(keys[random() % keys.size()], HUGE_VAL));
            }
            for (double w : probes) {
                const auto below = std::lower_bound(keys.begin(), keys.end(), w) - keys.begin();
                const auto notAbove = std::upper_bound(keys.begin(), keys.end(), w) - keys.begin();
                ASSERT_EQ(ladderRank(&ladder, w, false), below) << "w = " << w << ", " << keys.size() << " keys";
                ASSERT_EQ(ladderRank(&ladder, w, true), notAbove) << "w = " << w << ", " << keys.size() << " keys";
            }
            for (int32_t j = 0; j < static_cast<int32_t>(keys.size()); j += 1 + j / 8)
                ASSERT_EQ(ladderKey(&ladder, j), keys[j]);
        }
        releaseLadder(&ladder);
    }
}

struct Member {
    int32_t index;
    std::vector<double> point;
};

// The highest member index not worse than q in every coordinate, or -1.
int32_t scan(const std::vector<Member> &members, const std::vector<double> &q) {
    int32_t best = -1;
    for (const Member &member : members) {
        bool notWorse = true;
        for (size_t m = 0; m < q.size(); ++m) notWorse = notWorse && !(member.point[m] > q[m]);
        if (notWorse) best = std::max(best, member.index);
    }
    return best;
}

// A query as the probe makes one: exact coordinates and single precision,
// padded to whole vectors of four.
struct HeldQuery {
    std::vector<double> point;
    std::vector<float> single;
    Query query() const { return {point.data(), single.data()}; }
};

HeldQuery heldQuery(std::vector<double> point) {
    HeldQuery q{point, std::vector<float>(static_cast<size_t>(paddedWidth(static_cast<int32_t>(point.size()))), 0.f)};
    for (size_t m = 0; m < point.size(); ++m) q.single[m] = static_cast<float>(point[m]);
    return q;
}

// Queries near the members (a member's own point, nudged either way) and free
// ones, so that answers fall everywhere from none to the newest.
std::vector<double> queryNear(const std::vector<Member> &members, int32_t d, std::mt19937 &random, bool grid) {
    std::vector<double> q(d);
    const Member &near = members[random() % members.size()];
    for (int32_t m = 0; m < d; ++m) {
        switch (random() % 4) {
            case 0: q[m] = near.point[m]; break;
            case 1: q[m] = std::nextafter(near.point[m], -HUGE_VAL); break;
            case 2: q[m] = near.point[m] + 0.25; break;
            default: q[m] = draw(random, grid); break;
        }
    }
    return q;
}

TEST(KdTree, SearchMatchesAScan) {
    std::mt19937 random(4);
    for (int32_t d : {2, 3, 5, 13}) {
        for (int32_t size : {16, 32, 128, 512, 2048}) {
            for (bool grid : {true, false}) {
                SCOPED_TRACE(std::to_string(size) + " members of " + std::to_string(d) + (grid ? ", grid" : ""));
                std::vector<Member> members(size);
                auto *memberIndex = static_cast<int32_t *>(calvorinAllocateMemory(size * sizeof(int32_t)));
                auto *point = static_cast<double *>(calvorinAllocateMemory(size * d * sizeof(double)));
                std::vector<int32_t> indexes(size);
                for (int32_t i = 0; i < size; ++i) indexes[i] = 3 * i + static_cast<int32_t>(random() % 3);
                std::shuffle(indexes.begin(), indexes.end(), random);
                for (int32_t i = 0; i < size; ++i) {
                    members[i].index = memberIndex[i] = indexes[i];
                    for (int32_t m = 0; m < d; ++m) members[i].point.push_back(point[i * d + m] = draw(random, grid));
                }
                Tree tree;
                ASSERT_TRUE(buildTree(&tree, memberIndex, point, size, d, d > 2 ? 1 : 0));
                EXPECT_TRUE(treeIsSound(&tree, d));
                for (int32_t i = 0; i < 200; ++i) {
                    const HeldQuery q = heldQuery(queryNear(members, d, random, grid));
                    const double *at = nullptr;
                    const int32_t found = searchTree<0>(&tree, q.query(), d, &at);
                    ASSERT_EQ(found, scan(members, q.point));
                    if (found >= 0) {
                        ASSERT_TRUE(notWorse<0>(at, q.point.data(), d));
                    }
                }
                releaseTree(&tree);
            }
        }
    }
}

// Members added one by one, their indexes rising with gaps, searched after
// each addition while small and now and then after.
template <typename Add, typename Search, typename Sound>
void expectSearchMatchesScanAsMembersArrive(int32_t d, int32_t count, bool grid, Add add, Search search, Sound sound) {
    std::mt19937 random(static_cast<uint32_t>(d * 100 + count + grid));
    std::vector<Member> members;
    int32_t j = 0;
    for (int32_t n = 0; n < count; ++n) {
        j += 1 + static_cast<int32_t>(random() % 2);
        std::vector<double> point(d);
        for (double &v : point) v = draw(random, grid);
        members.push_back({j, point});
        ASSERT_TRUE(add(j, point.data()));
        ASSERT_TRUE(sound()) << members.size() << " members";
        if (n > 200 && n % 31 != 0) continue;
        for (int32_t i = 0; i < 20; ++i) {
            const HeldQuery q = heldQuery(queryNear(members, d, random, grid));
            const double *at = nullptr;
            const int32_t found = search(q.query(), &at);
            ASSERT_EQ(found, scan(members, q.point)) << members.size() << " members";
            if (found >= 0) {
                ASSERT_TRUE(notWorse<0>(at, q.point.data(), d));
            }
        }
    }
}

TEST(Forest, SearchMatchesAScanThroughEveryMerge) {
    for (int32_t d : {2, 3, 5}) {
        for (bool grid : {true, false}) {
            SCOPED_TRACE(std::to_string(d) + " coordinates" + (grid ? ", grid" : ""));
            FrontForest forest = {};
            const int32_t splitFrom = d > 2 ? 1 : 0;
            // Past trees of 2048: 3 of 512, 3 of 128, 3 of 32 and a full tail.
            expectSearchMatchesScanAsMembersArrive(
                d, 2300, grid, [&](int32_t j, const double *p) { return addToForest(&forest, j, p, d, splitFrom); },
                [&](const Query &q, const double **at) { return searchForestOf(&forest, q, d, at); },
                [&]() { return forestIsSound(&forest, d); });
            releaseForest(&forest);
        }
    }
}

TEST(Skyline, SearchMatchesAScanOfEveryMemberAdded) {
    for (bool grid : {true, false}) {
        SCOPED_TRACE(grid ? "grid" : "continuous");
        Skyline skyline = {};
        // A member matched by a newer one is never the answer, so the scan
        // over every member added gives the skyline's answer too.
        expectSearchMatchesScanAsMembersArrive(
            kSkylineCoordinates, 1500, grid, [&](int32_t j, const double *p) { return addToSkyline(&skyline, j, p); },
            [&](const Query &q, const double **at) { return searchSkyline(&skyline, q, at); },
            [&]() { return skylineIsSound(&skyline); });
        releaseSkyline(&skyline);
    }
}

// Members that match none of the older ones in either coordinate: the
// skyline keeps all of them, outgrows its limit, and its forest answers as
// the skyline did.
TEST(Skyline, MovedToTheForestItAnswersAsBefore) {
    Skyline skyline = {};
    FrontForest forest = {};
    std::vector<Member> members;
    for (int32_t j = 0; j <= kSkylineMost; ++j) {
        const double point[2] = {static_cast<double>(j), -static_cast<double>(j) + (j % 3) * 0.5};
        members.push_back({j, {point[0], point[1]}});
        ASSERT_TRUE(addToSkyline(&skyline, j, point));
    }
    ASSERT_EQ(skyline.count - skyline.dropped, kSkylineMost + 1);
    ASSERT_TRUE(skylineIsSound(&skyline));
    ASSERT_TRUE(moveToForest(&skyline, &forest, 0));
    EXPECT_TRUE(skyline.outgrown);
    EXPECT_TRUE(forestIsSound(&forest, 2));
    std::mt19937 random(6);
    for (int32_t i = 0; i < 500; ++i) {
        const HeldQuery q = heldQuery(queryNear(members, 2, random, false));
        const double *at = nullptr;
        ASSERT_EQ(searchForestOf(&forest, q.query(), 2, &at), scan(members, q.point));
    }
    releaseForest(&forest);
    releaseSkyline(&skyline);
}

}  // namespace
