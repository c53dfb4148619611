#pragma once
#include "afx/suObList.h"
#include "routing/moRouteType.h"
#include "ui/dlgClosure.h"

// The closure of the select-route page: the candidate route sub-assemblies
// (component references) and the caller's select flags. The page keeps the
// closure after the flow that built it has returned, so the closure holds
// its own copy of the candidate list (not of the references) and frees it.
class uiSelRouteClosure_c : public dlgClosure_c {
public:
    // Copies the candidates; null gives an empty list.
    explicit uiSelRouteClosure_c(const suObList* candidates) : m_candidates(new suObList) {
        if (!candidates) return;
        auto* src = const_cast<suObList*>(candidates);
        for (POSITION p = src->GetHeadPosition(); p;) m_candidates->AddTail(src->GetNext(p));
    }
    ~uiSelRouteClosure_c() override { delete m_candidates; }
    uiSelRouteClosure_c(const uiSelRouteClosure_c&) = delete;
    uiSelRouteClosure_c& operator=(const uiSelRouteClosure_c&) = delete;

    suObList* m_candidates;  // owned; the references are the model's
    int m_selFlag7 = 0;
    int m_selFlag1 = 0;
    int m_selFlag2 = 0;
    int m_selFlag3 = 0;
    int m_selFlag4 = 0;
    int m_selFlag5 = 0;
    int m_selFlag6 = 0;
    int m_zero1 = 0;
    int m_selFlag9 = 0;
    int m_routeType = moRouteAny;
    int m_zero2 = 0;
    int m_zero3 = 0;
    int m_selFlag11 = 0;
    unsigned char m_selFlag10 = 0;
};
