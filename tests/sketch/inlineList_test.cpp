// The short list a sketch point keeps its uses in behaves as a vector would,
// across the step from its own storage to the heap and back through copies
// and moves.
#include "sketch/sgInlineList.h"

#include <gtest/gtest.h>
#include <random>
#include <utility>
#include <vector>

namespace {
struct item_s {
    int a;
    int b;
    bool operator==(const item_s& o) const { return a == o.a && b == o.b; }
};
using list_t = sgInlineList_c<item_s, 3>;

std::vector<item_s> asVector(const list_t& l) {
    return std::vector<item_s>(l.begin(), l.end());
}

TEST(sketchInlineList, RandomEditsCopiesAndMovesMatchAVector) {
    std::mt19937 rng(7);
    for (int round = 0; round < 200; ++round) {
        list_t list;
        std::vector<item_s> model;
        for (int step = 0; step < 40; ++step) {
            const item_s v{round, step};
            switch (rng() % 8) {
            case 0:
            case 1:
                list.push_back(v);
                model.push_back(v);
                break;
            case 2: {
                const size_t at = model.empty() ? 0 : rng() % (model.size() + 1);
                list.insert(list.begin() + at, v);
                model.insert(model.begin() + static_cast<std::ptrdiff_t>(at), v);
                break;
            }
            case 3:
                if (!model.empty()) {
                    const size_t at = rng() % model.size();
                    list.erase(list.begin() + at);
                    model.erase(model.begin() + static_cast<std::ptrdiff_t>(at));
                }
                break;
            case 4: {
                // A copy is independent of the list it came from.
                list_t copy(list);
                copy.push_back(item_s{-1, -1});
                list_t assigned;
                assigned = copy;
                ASSERT_EQ(assigned.size(), model.size() + 1);
                break;
            }
            case 5: {
                // A run of elements from elsewhere, as a merge appends a tail.
                std::vector<item_s> run(rng() % 5, v);
                for (size_t k = 0; k < run.size(); ++k) run[k].b = 100 + static_cast<int>(k);
                const size_t at = model.empty() ? 0 : rng() % (model.size() + 1);
                list.insert(list.begin() + at, run.data(), run.data() + run.size());
                model.insert(model.begin() + static_cast<std::ptrdiff_t>(at), run.begin(), run.end());
                break;
            }
            case 6: {
                // Replaced whole by a vector's contents, empty ones included.
                model.assign(rng() % 6, v);
                list = model;
                break;
            }
            default: {
                list_t moved(std::move(list));
                list = std::move(moved);
                break;
            }
            }
            ASSERT_EQ(asVector(list), model) << "round " << round << " step " << step;
            if (!model.empty()) { ASSERT_TRUE(list.front() == model.front() && list.back() == model.back()); }
        }
    }
}

TEST(sketchInlineList, InsertingAnElementOfTheListItselfWhileItGrows) {
    list_t list;
    for (int i = 0; i < 3; ++i) list.push_back(item_s{i, i});
    // The fourth element takes the list to the heap; the value inserted is
    // one of its own.
    list.insert(list.begin(), list[2]);
    EXPECT_EQ(asVector(list), (std::vector<item_s>{{2, 2}, {0, 0}, {1, 1}, {2, 2}}));
    list.clear();
    EXPECT_TRUE(list.empty());
    list.push_back(item_s{5, 5});
    EXPECT_EQ(asVector(list), (std::vector<item_s>{{5, 5}}));
}
}  // namespace
