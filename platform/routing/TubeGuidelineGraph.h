#pragma once
#include "routing/PipeGuidelineGraph.h"

// The P&ID tube lines matched against an assembly, as the pipe lines are.
class QMLAPI TubeGuidelineGraph : public PipeGuidelineGraph {
public:
    using PipeGuidelineGraph::PipeGuidelineGraph;
};
