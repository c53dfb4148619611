// Dragging sketch geometry without a solver: the rules stated in sgSketch.h.
// The drag keeps its set-up entities and the outcome of the last ray drag;
// every change goes through the sketch's records, so a snapshot taken before
// the drag puts everything back.
#include "afx/suObList.h"
#include "geom/mgXform.h"
#include "sketch/sgDragMeeting.h"
#include "sketch/sgSketch.h"
#include "sketch/sgSketchImpl.h"
#include "sketch/sgSketchPrepared.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <map>
#include <set>

using impl = sgSketch::impl_s;

struct sgDragState_s {
    std::vector<sgEntHandle> entities;  // as set up
    std::set<int> pinned;               // point indexes
    bool active = false;
    int outcome = 0;           // 0 fine, 2 a held point would move, 3 reversal, no arc or a meeting
    std::set<int> touched[4];  // moved entities by type, for the relation check
};

namespace {
constexpr double kTol = 1e-8;
constexpr double kTiny = 1e-12;
// Two ends closer than this are at one place for a route: a joint.
constexpr double kMeetTol = 1e-6;

using point_t = std::pair<int, int>;  // (type, index)

mgVector_c unitOr(const mgVector_c& v, const mgVector_c& fallback) {
    double l = v.length();
    return l > kTiny ? v / l : fallback;
}

// Distance of p from the line through a along unit u, and its foot.
mgPoint_c footOn(const mgPoint_c& p, const mgPoint_c& a, const mgVector_c& u) {
    return a + u * (p - a).dot(u);
}

class dragRun_c {
public:
    dragRun_c(sgSketch& sk, sgDragState_s& st) : m_sk(sk), m(sk.impl()), m_st(st) {}

    int run(const mgPoint_c& target, const mgVector_c& ray);
    int runXform(const mgXform_c& x);
    // The listed points and what moves rigidly with them.
    std::vector<int> listedPoints();

private:
    bool held(int p) const {
        if (m_st.pinned.count(p)) return true;
        if (!m.pointAlive(p)) return false;
        return (m.points[p].flags & impl::fExternal) || m.isHeld(p) || pointHasFixed(p);
    }
    bool pointHasFixed(int p) const {
        for (int ri : m.points[p].rels)
            if (!m.relations[ri].deleted && m.relations[ri].kind == sgConstraintFixed) return true;
        return false;
    }
    // A relation fixes the line's direction: along an axis, parallel or
    // perpendicular to an entity that does not move, or on an axis.
    bool directionFixed(int line) const {
        for (int ri : m.ents[1][line].rels) {
            const sgRelation_s& r = m.relations[ri];
            if (r.deleted) continue;
            switch (r.kind) {
            case sgConstraintAlongX:
            case sgConstraintAlongY:
            case sgConstraintAlongZ:
            case sgConstraintCoincident:
            case sgConstraintOnAxis: return true;
            case sgConstraintParallel:
            case sgConstraintPerpendicular:
                for (int k = 0; k < r.entCount; ++k) {
                    const sgEntHandle& o = r.ents[k];
                    if (o.getType() == 1 && o.getIndex() == line) continue;
                    if (!moves(o)) return true;
                }
                break;
            default: break;
            }
        }
        return false;
    }
    bool moves(const sgEntHandle& h) const {
        if (h.getType() == 0) return m_moved.count(h.getIndex()) > 0;
        return h.getType() >= 1 && h.getType() <= 3 && m_doneSeg.count({h.getType(), h.getIndex()}) > 0 &&
               m_rigidSeg.count({h.getType(), h.getIndex()}) > 0;
    }
    void movePoint(int p, const mgPoint_c& to) {
        if (!m.pointAlive(p)) return;
        if (m.points[p].pos.distance(to) <= kTiny) return;
        if (held(p)) {
            m_st.outcome = std::max(m_st.outcome, 2);
            return;
        }
        m_from.emplace(p, m.points[p].pos);
        impl::pointRec_s r = m.points[p];
        r.pos = to;
        m.setPoint(p, r);
        m_st.touched[0].insert(p);
    }
    void setEnt(int type, int i, const impl::entRec_s& r) {
        m.setEnt(type, i, r);
        m_st.touched[type].insert(i);
    }
    // The first non-construction line at point p other than `except`.
    int otherLineAt(int p, int exceptType, int exceptIndex) const {
        for (const impl::use_s& u : m.points[p].uses) {
            if (u.type != 1 || (u.type == exceptType && u.index == exceptIndex)) continue;
            if (m.ents[1][u.index].flags & impl::fConstruction) continue;
            return u.index;
        }
        for (const impl::use_s& u : m.points[p].uses)
            if (u.type == 1 && !(u.type == exceptType && u.index == exceptIndex)) return u.index;
        return -1;
    }
    void enqueue(int p, const mgVector_c& d) {
        if (m_moved.count(p)) return;
        m_moved[p] = d;
        m_queue.push_back(p);
    }
    // An end of a segment that is neither construction nor external: a
    // point of the geometry a route is made of.
    bool endOfGeometry(int p) const {
        for (const impl::use_s& u : m.points[p].uses)
            if (u.type >= 1 && u.type <= 3 && !u.interior && m.entAlive(u.type, u.index) &&
                !(m.ents[u.type][u.index].flags & (impl::fConstruction | impl::fExternal)))
                return true;
        return false;
    }
    void line(int li, int from);
    void arc(int ai, int from);
    void remakeArcs();
    void checkMeetings();

    sgSketch& m_sk;
    impl& m;
    sgDragState_s& m_st;
    std::map<int, mgVector_c> m_moved;  // point -> its displacement
    std::map<int, mgPoint_c> m_from;    // moved point -> where it was before this run
    std::deque<int> m_queue;
    std::set<point_t> m_doneSeg, m_rigidSeg;
    std::map<int, mgVector_c> m_keptDir;  // lines that keep their direction -> direction before
    struct pendingArc_s {
        int arc;
        int nearLine, farLine;  // near: at the moved end; far: the one that turns
        int nearEnd, farEnd;    // arc end points
        mgPoint_c corner;       // new corner
    };
    std::vector<pendingArc_s> m_pending;
};

void dragRun_c::line(int li, int from) {
    const impl::entRec_s& e = m.ents[1][li];
    int other = e.start == from ? e.end : e.start;
    mgVector_c d = m_moved[from];
    if (m_moved.count(other)) return;
    // The line's direction before its moved end moved.
    mgVector_c u = unitOr(m.points[other].pos - (m.points[from].pos - d), mgVector_c());
    if (e.start == other) u = -u;
    if (directionFixed(li) && u.length() > 0) {
        m_keptDir[li] = u;
        mgVector_c across = d - u * d.dot(u);
        if (across.length() > kTiny) {
            movePoint(other, m.points[other].pos + across);
            enqueue(other, across);
        }
        return;
    }
    // Nothing fixes it: it turns about its other end, which stays.
}

// Rule 3: the arc goes with the corner of its two lines; when the line at
// its far end keeps its direction (or there is none) it moves rigidly and
// passes the motion on, else it is made again once everything else moved.
void dragRun_c::arc(int ai, int from) {
    impl::entRec_s e = m.ents[2][ai];
    int other = e.start == from ? e.end : e.start;
    mgVector_c d = m_moved[from];
    if (m_moved.count(other)) {
        // Both ends moved: the arc follows when they moved alike.
        if ((m_moved[other] - d).length() <= kTol) {
            e.centre = e.centre + d;
            setEnt(2, ai, e);
        } else {
            int nl = otherLineAt(from, 2, ai), fl = otherLineAt(other, 2, ai);
            m_pending.push_back({ai, nl, fl, from, other, mgPoint_c()});
        }
        return;
    }
    int far = otherLineAt(other, 2, ai);
    if (far < 0 || directionFixed(far)) {
        e.centre = e.centre + d;
        setEnt(2, ai, e);
        m_rigidSeg.insert({2, ai});
        movePoint(other, m.points[other].pos + d);
        enqueue(other, d);
        return;
    }
    int nl = otherLineAt(from, 2, ai);
    pendingArc_s pa{ai, nl, far, from, other, mgPoint_c()};
    // The corner before the drag, moved with the near end.
    mgPoint_c a0 = m.points[from].pos - d, b0 = m.points[other].pos;
    mgVector_c ta, tb;
    m.evalSegment(2, e, 0.0, &ta);
    m.evalSegment(2, e, 1.0, &tb);
    if (e.start != from) std::swap(ta, tb), ta = -ta, tb = -tb;
    // Tangent lines at both ends meet at the corner.
    mgVector_c w0 = a0 - b0;
    double aa = ta.dot(ta), bb = ta.dot(tb), cc = tb.dot(tb), dd = ta.dot(w0), ee = tb.dot(w0);
    double den = aa * cc - bb * bb;
    double s = std::fabs(den) > kTiny ? (bb * ee - cc * dd) / den : 0.0;
    pa.corner = a0 + ta * s + d;
    m_pending.push_back(pa);
}

void dragRun_c::remakeArcs() {
    for (const pendingArc_s& pa : m_pending) {
        impl::entRec_s e = m.ents[2][pa.arc];
        double r = m.points[e.start].pos.distance(e.centre);
        auto towards = [&](int li, int endPoint) -> mgVector_c {
            if (li < 0) return mgVector_c();
            const impl::entRec_s& l = m.ents[1][li];
            int far = l.start == endPoint ? l.end : l.start;
            return unitOr(m.points[far].pos - pa.corner, mgVector_c());
        };
        mgVector_c d1 = towards(pa.nearLine, pa.nearEnd), d2 = towards(pa.farLine, pa.farEnd);
        if (d1.length() == 0 || d2.length() == 0) {
            m_st.outcome = std::max(m_st.outcome, 3);
            continue;
        }
        double cosT = std::clamp(d1.dot(d2), -1.0, 1.0);
        double theta = std::acos(cosT);
        if (theta < 1e-9 || std::fabs(theta - M_PI) < 1e-9) {
            m_st.outcome = std::max(m_st.outcome, 3);
            continue;
        }
        double t = r / std::tan(theta / 2);
        auto lineLen = [&](int li, int endPoint) {
            const impl::entRec_s& l = m.ents[1][li];
            int far = l.start == endPoint ? l.end : l.start;
            return m.points[far].pos.distance(pa.corner);
        };
        if (t > lineLen(pa.nearLine, pa.nearEnd) + kTol || t > lineLen(pa.farLine, pa.farEnd) + kTol) {
            m_st.outcome = std::max(m_st.outcome, 3);
            continue;
        }
        mgPoint_c t1 = pa.corner + d1 * t, t2 = pa.corner + d2 * t;
        mgVector_c bis = unitOr(d1 + d2, mgVector_c());
        mgPoint_c c = pa.corner + bis * (r / std::sin(theta / 2));
        movePoint(pa.nearEnd, t1);
        movePoint(pa.farEnd, t2);
        e = m.ents[2][pa.arc];
        e.centre = c;
        mgVector_c n = unitOr((m.points[e.start].pos - c).cross(m.points[e.end].pos - c), e.normal);
        e.normal = n;
        setEnt(2, pa.arc, e);
    }
}

// Rule 5: a moved end must not come to rest on another end it was not on
// before. Two ends at one place that are not one point look like a joint
// and are none: a line laid over another, a loop, a run stopping on a port
// it does not reach. Such a drag is refused; it is not joined for the user.
void dragRun_c::checkMeetings() {
    std::vector<int> near;
    for (const auto& [p, from] : m_from) {
        if (!m.pointAlive(p) || !endOfGeometry(p)) continue;
        near.clear();
        m.near(m.points[p].pos, kMeetTol, &near);
        for (int q : near) {
            if (q == p || !m.pointAlive(q) || !endOfGeometry(q)) continue;
            const auto moved = m_from.find(q);
            const mgPoint_c qFrom = moved == m_from.end() ? m.points[q].pos : moved->second;
            if (from.distance(qFrom) <= kMeetTol) continue;  // together before the drag
            m_st.outcome = std::max(m_st.outcome, 3);
            if (m.dragMeets < 0) m.dragMeets = q;
            return;
        }
    }
}

std::vector<int> dragRun_c::listedPoints() {
    // The listed points and what moves rigidly with them.
    std::vector<int> listed;
    auto addPoint = [&](int p) {
        if (m.pointAlive(p) && std::find(listed.begin(), listed.end(), p) == listed.end()) listed.push_back(p);
    };
    for (const sgEntHandle& h : m_st.entities) {
        if (!m.handleAlive(h)) continue;
        if (h.getType() == 0) addPoint(h.getIndex());
        else if (h.getType() >= 1 && h.getType() <= 3) {
            const impl::entRec_s& e = m.ents[h.getType()][h.getIndex()];
            addPoint(e.start);
            addPoint(e.end);
            for (int p : e.pts) addPoint(p);
            m_doneSeg.insert({h.getType(), h.getIndex()});
            m_rigidSeg.insert({h.getType(), h.getIndex()});
        }
    }
    return listed;
}

int dragRun_c::run(const mgPoint_c& target, const mgVector_c& ray) {
    std::vector<int> listed = listedPoints();
    if (listed.empty()) return 0;
    mgPoint_c first = m.points[listed.front()].pos;

    // Rule 1: a turn about the pinned line when the target keeps the first
    // point's distance from it, else a translation.
    mgXform_c x = mgXform_c::translation(target - first);
    std::vector<int> pins(m_st.pinned.begin(), m_st.pinned.end());
    pins.erase(std::remove_if(pins.begin(), pins.end(), [&](int p) { return !m.pointAlive(p); }), pins.end());
    if (!pins.empty()) {
        mgPoint_c a = m.points[pins[0]].pos;
        mgVector_c u;
        for (size_t i = 1; i < pins.size() && u.length() == 0; ++i) u = unitOr(m.points[pins[i]].pos - a, mgVector_c());
        if (u.length() == 0) u = unitOr(ray, mgVector_c());
        if (u.length() > 0) {
            mgVector_c r0 = first - footOn(first, a, u), r1 = target - footOn(target, a, u);
            if (r0.length() > kTiny && std::fabs(r0.length() - r1.length()) <= kTol &&
                std::fabs((first - a).dot(u) - (target - a).dot(u)) <= kTol) {
                double ang = std::atan2(r0.cross(r1).dot(u), r0.dot(r1));
                x = mgXform_c::rotationAt(a, u, ang);
            }
        }
    }
    return runXform(x);
}

int dragRun_c::runXform(const mgXform_c& x) {
    std::vector<int> listed = listedPoints();
    if (listed.empty()) return 0;
    for (int p : listed) {
        mgPoint_c to = m.points[p].pos * x;
        m_moved[p] = to - m.points[p].pos;
        movePoint(p, to);
    }
    for (const sgEntHandle& h : m_st.entities) {
        if (!m.handleAlive(h) || h.getType() < 1 || h.getType() > 3) continue;
        impl::entRec_s e = m.ents[h.getType()][h.getIndex()];
        e.centre = e.centre * x;
        e.normal = e.normal * x;
        e.tan[0] = e.tan[0] * x;
        e.tan[1] = e.tan[1] * x;
        setEnt(h.getType(), h.getIndex(), e);
    }
    for (int p : listed) m_queue.push_back(p);

    // Rules 2 to 4: the motion passes on through segments.
    while (!m_queue.empty()) {
        int p = m_queue.front();
        m_queue.pop_front();
        const std::vector<impl::use_s> uses(m.points[p].uses.begin(), m.points[p].uses.end());
        for (const impl::use_s& u : uses) {
            if (m_doneSeg.count({u.type, u.index})) continue;
            const impl::entRec_s& e = m.ents[u.type][u.index];
            if (e.flags & impl::fExternal) continue;
            if (u.type == 1) {
                m_doneSeg.insert({1, u.index});
                line(u.index, p);
            } else if (u.type == 2 && !u.interior) {
                m_doneSeg.insert({2, u.index});
                arc(u.index, p);
            } else if (u.type == 3) {
                // A spline keeps its other points and end tangents.
                m_doneSeg.insert({3, u.index});
                m_st.touched[3].insert(u.index);
            }
        }
    }
    remakeArcs();
    // A line that keeps its direction must not turn round.
    for (const auto& [li, u0] : m_keptDir) {
        const impl::entRec_s& e = m.ents[1][li];
        if ((m.points[e.end].pos - m.points[e.start].pos).dot(u0) <= 0) m_st.outcome = std::max(m_st.outcome, 3);
        m_st.touched[1].insert(li);
    }
    for (const auto& [p, d] : m_moved)
        for (const impl::use_s& u : m.points[p].uses) m_st.touched[u.type].insert(u.index);
    checkMeetings();
    (void)m_sk;
    return 1;
}

// Whether a recorded relation among moved entities holds within 1e-8.
bool relationHolds(const impl& m, const sgRelation_s& r) {
    auto lineDir = [&](const sgEntHandle& h, mgVector_c* out) {
        if (h.getType() != 1 || !m.entAlive(1, h.getIndex())) return false;
        const impl::entRec_s& e = m.ents[1][h.getIndex()];
        *out = unitOr(m.points[e.end].pos - m.points[e.start].pos, mgVector_c());
        return out->length() > 0;
    };
    mgVector_c a, b;
    switch (r.kind) {
    case sgConstraintAlongX:
    case sgConstraintAlongY:
    case sgConstraintAlongZ: {
        if (!lineDir(r.ents[0], &a)) return true;
        mgVector_c axis = r.kind == sgConstraintAlongX   ? mgVector_c(1, 0, 0)
                          : r.kind == sgConstraintAlongY ? mgVector_c(0, 1, 0)
                                                         : mgVector_c(0, 0, 1);
        return a.cross(axis).length() <= kTol;
    }
    case sgConstraintParallel:
        if (r.entCount < 2 || !lineDir(r.ents[0], &a) || !lineDir(r.ents[1], &b)) return true;
        return a.cross(b).length() <= kTol;
    case sgConstraintCollinear: {
        // Collinear lines run along one line: parallel, and the second
        // starts on the first.
        if (r.entCount < 2 || !lineDir(r.ents[0], &a) || !lineDir(r.ents[1], &b)) return true;
        const mgVector_c apart =
            m.points[m.ents[1][r.ents[1].getIndex()].start].pos - m.points[m.ents[1][r.ents[0].getIndex()].start].pos;
        return a.cross(b).length() <= kTol && a.cross(apart).length() <= kTol;
    }
    case sgConstraintPerpendicular:
        if (r.entCount < 2 || !lineDir(r.ents[0], &a) || !lineDir(r.ents[1], &b)) return true;
        return std::fabs(a.dot(b)) <= kTol;
    case sgConstraintTangent: {
        if (r.entCount < 2) return true;
        // Two lines tangent where they meet run on in one direction there.
        if (lineDir(r.ents[0], &a) && lineDir(r.ents[1], &b)) return a.cross(b).length() <= kTol;
        const sgEntHandle *ln = nullptr, *cv = nullptr;
        for (int k = 0; k < 2; ++k) (r.ents[k].getType() == 1 ? ln : cv) = &r.ents[k];
        if (!ln || !cv || !lineDir(*ln, &a) || !m.entAlive(cv->getType(), cv->getIndex())) return true;
        const impl::entRec_s& l = m.ents[1][ln->getIndex()];
        const impl::entRec_s& c = m.ents[cv->getType()][cv->getIndex()];
        for (int end = 0; end < 2; ++end) {
            int p = end ? c.end : c.start;
            if (p != l.start && p != l.end) continue;
            mgVector_c t;
            m.evalSegment(cv->getType(), c, end ? 1.0 : 0.0, &t);
            if (t.length() <= kTiny) return true;
            return unitOr(t, t).cross(a).length() <= kTol;
        }
        return true;
    }
    default: return true;
    }
}
}  // namespace

int sgSketch::setupDrag(const suObList* entities, int, int, const void*, const void*) {
    if (!m_drag) m_drag = std::make_shared<sgDragState_s>();
    m_drag->entities.clear();
    m_drag->outcome = 0;
    m->dragMeets = -1;
    for (auto& t : m_drag->touched) t.clear();
    if (entities)
        for (POSITION pos = entities->GetHeadPosition(); pos;) {
            CObject* o = const_cast<suObList*>(entities)->GetNext(pos);
            auto* h = o && o->IsKindOf(RUNTIME_CLASS(sgEntHandle)) ? static_cast<sgEntHandle*>(o) : nullptr;
            if (h && m->handleAlive(*h)) m_drag->entities.push_back(*h);
        }
    m_drag->active = !m_drag->entities.empty();
    return m_drag->active ? 1 : 0;
}

int sgSketch::doDrag3dByRay(const mgPoint_c& target, const mgVector_c& ray) {
    if (!m_drag || !m_drag->active) return 0;
    dragRun_c run(*this, *m_drag);
    return run.run(target, ray);
}

int sgSketch::doDrag3dByXform(const mgXform_c& x) {
    if (!m_drag || !m_drag->active) return 0;
    dragRun_c run(*this, *m_drag);
    return run.runXform(x);
}

int sgSketch::updateToDrag() {
    return m_drag && m_drag->active ? 1 : 0;
}

int sgSketch::cleanupDrag(int, int, double) {
    // The points set outside the drag are taken whatever the answer.
    std::vector<int> setAside;
    setAside.swap(m->movedPoints);
    m->movedPointsTaken += static_cast<int>(setAside.size());
    if (m_dragStatus >= 0) return m_dragStatus;
    if (!m_drag && setAside.empty()) return 0;
    if (m_drag && m_drag->outcome) return m_drag->outcome;
    // Only the relations of what the step moved can have broken; each record
    // lists its own, so the check costs what the step touched, not the sketch.
    std::vector<int> rels;
    // A point set outside the drag moves the entities ending there.
    for (int i : setAside) {
        if (!m->pointAlive(i)) continue;
        rels.insert(rels.end(), m->points[i].rels.begin(), m->points[i].rels.end());
        for (const impl::use_s& u : m->points[i].uses)
            if (m->entAlive(u.type, u.index))
                rels.insert(rels.end(), m->ents[u.type][u.index].rels.begin(), m->ents[u.type][u.index].rels.end());
    }
    for (int t = 0; m_drag && t <= 3; ++t)
        for (int i : m_drag->touched[t]) {
            if (t == 0 ? !m->pointAlive(i) : !m->entAlive(t, i)) continue;
            const impl::refs_t& own = t == 0 ? m->points[i].rels : m->ents[t][i].rels;
            rels.insert(rels.end(), own.begin(), own.end());
        }
    std::sort(rels.begin(), rels.end());
    rels.erase(std::unique(rels.begin(), rels.end()), rels.end());
    for (int ri : rels) {
        const sgRelation_s& r = m->relations[ri];
        if (!r.deleted && !relationHolds(*m, r)) return 3;
    }
    return 0;
}

void sgSketch::endDrag() {
    if (!m_drag) return;
    m_drag->active = false;
    m_drag->entities.clear();
    for (auto& t : m_drag->touched) t.clear();
}

int sgSketch::pinPoint(const sgEntHandle& point, int on) {
    if (point.getType() != 0 || !m->pointAlive(point.getIndex())) return 0;
    if (!m_drag) m_drag = std::make_shared<sgDragState_s>();
    if (on) m_drag->pinned.insert(point.getIndex());
    else m_drag->pinned.erase(point.getIndex());
    return 1;
}

int sgSketch::isPinned(const sgEntHandle& point) const {
    return m_drag && point.getType() == 0 && m_drag->pinned.count(point.getIndex()) ? 1 : 0;
}

int sgSketch::markEntity(const sgEntHandle& h, int on) {
    return m->handleAlive(h) ? m->setFlag(h, impl::fMarked, on != 0) : 0;
}

int sgSketch::isMarked(const sgEntHandle& h) const {
    return m->handleAlive(h) && (m->flagsOf(h) & impl::fMarked) ? 1 : 0;
}

int sgSketch::getPasteEntities(suObList* out, int) const {
    if (!out) return 0;
    int n = 0;
    for (int t = 0; t <= 3; ++t) {
        int slots = slotCount(t);
        for (int i = 0; i < slots; ++i) {
            sgEntHandle h(this, i, t);
            if (m->handleAlive(h) && (m->flagsOf(h) & impl::fMarked)) {
                out->AddTail(h.clone());
                ++n;
            }
        }
    }
    return n;
}

int sgSketch::markForPasteCopy(const suObList* entities) {
    if (!entities) return 0;
    int n = 0;
    for (POSITION pos = entities->GetHeadPosition(); pos;) {
        CObject* o = const_cast<suObList*>(entities)->GetNext(pos);
        auto* h = o && o->IsKindOf(RUNTIME_CLASS(sgEntHandle)) ? static_cast<sgEntHandle*>(o) : nullptr;
        if (!h || !m->handleAlive(*h)) continue;
        m->setFlag(*h, impl::fPasteCopy, true);
        ++n;
        // The points of a segment go with it.
        if (h->getType() >= 1 && h->getType() <= 3) {
            const impl::entRec_s& e = m->ents[h->getType()][h->getIndex()];
            std::vector<int> pts = e.pts.toVector();
            pts.push_back(e.start);
            pts.push_back(e.end);
            for (int p : pts)
                if (m->pointAlive(p)) m->setFlag(sgEntHandle(this, p, 0), impl::fPasteCopy, true);
        }
    }
    return n;
}

int sgSketch::isPasteCopy(const sgEntHandle& h) const {
    return m->handleAlive(h) && (m->flagsOf(h) & impl::fPasteCopy) ? 1 : 0;
}

int sgSketch::cleanAfterPaste(int) {
    for (int t = 0; t <= 3; ++t)
        for (int i = 0; i < slotCount(t); ++i) {
            sgEntHandle h(this, i, t);
            if (m->handleAlive(h) && (m->flagsOf(h) & (impl::fPasteCopy | impl::fMarked))) {
                m->setFlag(h, impl::fPasteCopy, false);
                m->setFlag(h, impl::fMarked, false);
            }
        }
    return 1;
}

int sgSketch::clearAllSolverObjects(int) {
    m_persistentSolverValid = 0;
    if (m_drag) {
        m_drag->active = false;
        m_drag->entities.clear();
    }
    return 1;
}

int sgPrepareEntity(const sgEntHandle& entity, int on) {
    sgSketch* sk = entity.getSketch();
    if (!sk || !sk->impl().handleAlive(entity)) return 0;
    const std::pair<int, int> key(entity.getType(), entity.getIndex());
    if (on) sk->impl().prepared.insert(key);
    else sk->impl().prepared.erase(key);
    return 1;
}

int sgIsEntityPrepared(const sgEntHandle& entity) {
    const sgSketch* sk = entity.getSketch();
    return sk && sk->impl().handleAlive(entity) &&
                   sk->impl().prepared.count(std::pair<int, int>(entity.getType(), entity.getIndex()))
               ? 1
               : 0;
}

int sgAppendMovedPoint(const sgEntHandle& point) {
    sgSketch* sk = point.getSketch();
    if (!sk || point.getType() != sgEntHandle::typePoint || !sk->impl().pointAlive(point.getIndex())) return 0;
    sk->impl().movedPoints.push_back(point.getIndex());
    return 1;
}

int sgMovedPointCount(const sgSketch& sketch) {
    return static_cast<int>(sketch.impl().movedPoints.size());
}

int sgDragMeetsPoint(const sgSketch& sketch) {
    return sketch.impl().dragMeets;
}

int sgMovedPointsTaken(const sgSketch& sketch) {
    return sketch.impl().movedPointsTaken;
}
