#pragma once
#include "ui/uoSelectedObj.h"

#include <memory>

class moChainComponent_c;
class uiSelResult_c;

// A component picked through its occurrence: the item names the component
// (the chain's last link) and keeps the chain it was picked through as its
// locale. An item made for a bill of materials carries the host's three
// bill-of-materials flags.
class QMLAPI uoSelComponent_c : public uoSelectedObj_c {
    DECLARE_DYNAMIC(uoSelComponent_c)
public:
    ~uoSelComponent_c() override;
    // The selection object of a pick's result: of the result's selection
    // kind, taking the result's chain (owned from now on). The two ints are
    // the host's. The caller owns it.
    static uoSelComponent_c* createSelObj(const uiSelResult_c& result, std::unique_ptr<moChainComponent_c> chain, int,
                                          int);
    const moChainComponent_c* getChain() const { return m_chain.get(); }
    int getBomFlag(int i) const { return i >= 0 && i < 3 ? m_bomFlags[i] : 0; }
    void setBomFlags(int a, int b, int c) {
        m_bomFlags[0] = a;
        m_bomFlags[1] = b;
        m_bomFlags[2] = c;
    }

private:
    uoSelComponent_c(int selType, std::unique_ptr<moChainComponent_c> chain, uiBaseView_c* view);
    std::unique_ptr<moChainComponent_c> m_chain;
    int m_bomFlags[3] = {0, 0, 0};
};
