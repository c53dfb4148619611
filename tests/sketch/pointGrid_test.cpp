// The sketch's point grid answers as a map of cell -> points would, through
// runs of keys that share or neighbour a home slot, runs that wrap past the
// table's end, growth, cells that outgrow their slot, removals that close gaps
// in a run, and copies.
#include "sketch/sgPointGrid.h"

#include <algorithm>
#include <cstdint>
#include <gtest/gtest.h>
#include <map>
#include <random>
#include <vector>

namespace {
using model_t = std::map<uint64_t, std::vector<int>>;

// A key whose home slot is the top bits of `top` (20 bits) in every table of
// up to 2^20 slots.
uint64_t keyWithHome(uint64_t top, uint64_t low) {
    uint64_t inv = sgPointGrid_c::kMix;  // inverse of kMix modulo 2^64
    for (int i = 0; i < 5; ++i) inv *= 2 - sgPointGrid_c::kMix * inv;
    const uint64_t hashed = (top << 44) | (low & ((uint64_t(1) << 44) - 1));
    return hashed * inv;
}

void expectSame(const sgPointGrid_c& grid, const model_t& model, const std::vector<uint64_t>& keys, int step) {
    ASSERT_EQ(grid.size(), model.size()) << "step " << step;
    for (uint64_t k : keys) {
        const auto found = grid.find(k);
        const auto it = model.find(k);
        const std::vector<int> want = it == model.end() ? std::vector<int>{} : it->second;
        ASSERT_EQ(std::vector<int>(found.begin(), found.end()), want) << "step " << step << " key " << k;
    }
}

TEST(sketchPointGrid, RandomAddsAndRemovesMatchAMap) {
    std::mt19937_64 rng(26);
    // Keys of one home, of the next home, of the last slot (their runs wrap
    // to the table's start), of the first slot, and anywhere.
    std::vector<uint64_t> keys;
    for (int i = 0; i < 10; ++i) {
        keys.push_back(keyWithHome(0x5A5A5, rng()));
        keys.push_back(keyWithHome(0x5A5A6, rng()));
        keys.push_back(keyWithHome(0xFFFFF, rng()));
        keys.push_back(keyWithHome(0, rng()));
        keys.push_back(rng());
    }
    for (int round = 0; round < 30; ++round) {
        sgPointGrid_c grid;
        model_t model;
        // The pool a round draws from grows with the round: the table goes
        // through several sizes.
        const size_t pool = 5 + (round * keys.size()) / 30;
        const int steps = 1500;
        for (int step = 0; step < steps; ++step) {
            const uint64_t k = keys[rng() % pool];
            const int point = static_cast<int>(rng() % 8);  // repeats in a cell, and cells past four points
            // Mostly adds first, mostly removes after.
            const unsigned addPercent = step < steps / 2 ? 70 : 35;
            if (rng() % 100 < addPercent) {
                grid.add(k, point);
                model[k].push_back(point);
            } else {
                grid.remove(k, point);
                auto it = model.find(k);
                if (it != model.end()) {
                    auto f = std::find(it->second.begin(), it->second.end(), point);
                    if (f != it->second.end()) it->second.erase(f);
                    if (it->second.empty()) model.erase(it);
                }
            }
            if (rng() % 200 == 0) {
                // A copy is independent of its source; a moved grid keeps the cells.
                sgPointGrid_c copy(grid);
                copy.add(k, 99);
                sgPointGrid_c assigned;
                assigned.add(k, 98);
                assigned = copy;
                ASSERT_EQ(assigned.find(k).back(), 99);
                sgPointGrid_c moved(std::move(assigned));
                grid = std::move(moved);
                grid.remove(k, 99);
            }
            expectSame(grid, model, keys, step);
        }
        // Emptied cell by cell; a repeated point goes from the front.
        while (!model.empty()) {
            auto it = model.begin();
            const int point = it->second.back();
            grid.remove(it->first, point);
            it->second.erase(std::find(it->second.begin(), it->second.end(), point));
            if (it->second.empty()) model.erase(it);
            expectSame(grid, model, keys, -1);
        }
    }
}

TEST(sketchPointGrid, AnEmptyGridFindsNothingAndIgnoresRemovals) {
    sgPointGrid_c grid;
    grid.remove(7, 1);
    EXPECT_TRUE(grid.find(7).empty());
    grid.add(7, 1);
    grid.remove(7, 2);  // not in the cell
    grid.remove(8, 1);  // no such cell
    EXPECT_EQ(std::vector<int>(grid.find(7).begin(), grid.find(7).end()), std::vector<int>{1});
    grid.remove(7, 1);
    EXPECT_EQ(grid.size(), 0u);
    EXPECT_TRUE(grid.find(7).empty());
}
}  // namespace
