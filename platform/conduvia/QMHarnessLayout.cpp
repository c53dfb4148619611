/*
 * Turns a graph of segments into flat coordinates with two breadth-first walks for each connected
 * part: the first picks a root, the second places segments outward from it. The placed flags carry
 * over between parts, so the outer loop opens a new part only at a segment no earlier walk
 * reached. Results are stored by segment index, which keeps the input order whatever way the walk
 * goes.
 */
#include "conduvia/QMHarnessLayout.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <map>

namespace {
constexpr double kPi = 3.14159265358979323846;
// Spread between neighbouring branches at a junction.
constexpr double kFan = kPi / 4.0;
}  // namespace

std::vector<QMHarnessLayout::placed_s> QMHarnessLayout::layout(const std::vector<segment_s>& segments) {
    std::map<long, std::vector<size_t>> at;
    for (size_t i = 0; i < segments.size(); ++i) {
        at[segments[i].from].push_back(i);
        at[segments[i].to].push_back(i);
    }
    std::vector<bool> placed(segments.size(), false);
    std::vector<placed_s> out(segments.size());
    std::map<long, std::pair<double, double>> pos;
    double offsetY = 0.0;
    for (size_t first = 0; first < segments.size(); ++first) {
        if (placed[first]) continue;
        // Root: a free end of this part when it has one.
        long root = segments[first].from;
        {
            // Breadth-first search stops at the nearest point used by a single segment. A part
            // without one, such as a closed ring, keeps the first segment's from point as its
            // root.
            std::deque<long> q{root};
            std::map<long, bool> seen{{root, true}};
            while (!q.empty()) {
                long p = q.front();
                q.pop_front();
                if (at[p].size() == 1) {
                    root = p;
                    break;
                }
                for (size_t s : at[p]) {
                    long o = segments[s].from == p ? segments[s].to : segments[s].from;
                    if (!seen[o]) {
                        seen[o] = true;
                        q.push_back(o);
                    }
                }
            }
        }
        double minY = 0.0, maxY = 0.0;
        std::map<long, double> heading{{root, 0.0}};
        pos[root] = {0.0, offsetY};
        std::deque<long> q{root};
        std::vector<size_t> partSegments;
        while (!q.empty()) {
            long p = q.front();
            q.pop_front();
            std::vector<size_t> branches;
            // The segment the walk arrived by is already placed, so it does not count as a branch
            // and does not widen the fan.
            for (size_t s : at[p])
                if (!placed[s]) branches.push_back(s);
            const double in = heading[p];
            const double k = static_cast<double>(branches.size());
            for (size_t b = 0; b < branches.size(); ++b) {
                size_t s = branches[b];
                const segment_s& seg = segments[s];
                placed[s] = true;
                partSegments.push_back(s);
                long o = seg.from == p ? seg.to : seg.from;
                // One branch continues straight on, two turn by -22.5 and +22.5 degrees, three by
                // -45, 0 and +45.
                double angle = in + (static_cast<double>(b) - (k - 1.0) / 2.0) * kFan;
                auto [x, y] = pos[p];
                std::pair<double, double> end{x + seg.length * std::cos(angle), y + seg.length * std::sin(angle)};
                if (pos.count(o)) end = pos[o];  // a loop closes on a placed point
                else {
                    pos[o] = end;
                    heading[o] = angle;
                    q.push_back(o);
                }
                // The walk may enter a segment at its to end; the coordinates are swapped then, so
                // x1, y1 stays the from end.
                bool forward = seg.from == p;
                out[s] = forward ? placed_s{seg.id, x, y, end.first, end.second}
                                 : placed_s{seg.id, end.first, end.second, x, y};
                minY = std::min({minY, y - offsetY, end.second - offsetY});
                maxY = std::max({maxY, y - offsetY, end.second - offsetY});
            }
        }
        offsetY += (maxY - minY) + 0.1;
    }
    return out;
}
