#pragma once
#include "ui/dlgClosure.h"
#include "ui/dlgClosureHold.h"

// A closure that stays its builder's: it lives on the builder's stack or
// the builder frees it when the loader returns, so the page reads it during
// the loader call and never frees it. Adds no field.
class builderOwnedClosure_c : public dlgClosure_c {
protected:
    builderOwnedClosure_c() { dlgClosureHold_c::enrol(this, nullptr); }
    builderOwnedClosure_c(const builderOwnedClosure_c&) : dlgClosure_c() { dlgClosureHold_c::enrol(this, nullptr); }
    builderOwnedClosure_c& operator=(const builderOwnedClosure_c&) { return *this; }
    ~builderOwnedClosure_c() override { dlgClosureHold_c::withdraw(this); }
};
