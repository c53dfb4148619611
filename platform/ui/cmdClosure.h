#pragma once

// Data carried into one of the host's own commands rather than into a page.
// The command frees it through the virtual destructor.
class cmdClosure_c {
public:
    virtual ~cmdClosure_c() = default;
};
