#pragma once
#include "qmlexport.h"
#include "sketch/sgEntHandle.h"
#include "sketch/utStatus.h"

#include <map>
#include <vector>

class gcCurve_w;
class moFabricatedRoute_c;

// The candidate curves found for one faulty spline: the leading non-null
// entries.
struct solution_s {
    static constexpr int kMaxCandidates = 28;
    gcCurve_w* curves[kMaxCandidates] = {};
    int count() const {
        int n = 0;
        while (n < kMaxCandidates && curves[n]) ++n;
        return n;
    }
};

// The host's bend-radius corrector. A spline of the list whose smallest
// radius is not above its allowed radius is a problem; its candidates are
// reshaped copies of it, ends and end tangents kept, whose smallest radius
// is above the allowed one (the inner defining points drawn step by step
// towards their neighbours; a spline of two points by the weights of its
// end tangents instead). A spline that no such reshaping corrects has no
// candidate and stays as it is. Lines and arcs are never problems.
class QMLAPI rtmoBendRadiusCorrector_c {
public:
    // The entities are copied; radii hold one allowed radius per entity, in
    // the same order (an entity without one takes the route's allowed
    // bend radius).
    rtmoBendRadiusCorrector_c(moFabricatedRoute_c* route, const std::vector<sgEntHandle>& entities,
                              const std::vector<double>& radii);
    ~rtmoBendRadiusCorrector_c();
    rtmoBendRadiusCorrector_c(const rtmoBendRadiusCorrector_c&) = delete;
    rtmoBendRadiusCorrector_c& operator=(const rtmoBendRadiusCorrector_c&) = delete;

    // With no curve: finds the problems and their candidates. With a
    // curve: gives the first entity (a spline) that shape. Logged as "bend
    // radius corrected <spline index>" for a shape given, "bend radius no
    // solution <spline index>" for a problem without candidates.
    utStatus_c doCorrect(const gcCurve_w* curve);
    // A test's answer for the search for problems (doCorrect without a
    // curve): any status but ok makes the search find nothing and answer
    // it. ok gives the search back.
    static void setFindAnswer(const utStatus_c& answer) { s_findAnswer = answer; }
    // Finds the problems and gives each the shape of its first candidate.
    utStatus_c doCorrectToFirstSolution();
    // Problems by their index in the entity list. The candidates stay the
    // corrector's unless taken: takeSolutions hands them to the caller, who
    // frees them with gcCurve_w::destroy.
    const std::map<int, solution_s>& getSolutions() const { return m_solutions; }
    std::map<int, solution_s> takeSolutions();

private:
    void findCandidates(int index, const sgEntHandle& spline, double radius);
    void freeSolutions();
    moFabricatedRoute_c* m_route;
    std::vector<sgEntHandle> m_entities;
    std::vector<double> m_radii;
    std::map<int, solution_s> m_solutions;
    static utStatus_c s_findAnswer;
};
