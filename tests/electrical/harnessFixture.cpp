#include "electrical/harnessFixture.h"
#include "routing/moFabricatedRoute.h"
#include "win/files.h"
#include <cstdlib>

void harnessFixture::openHarness(int withWires) {
    openRouteAssembly(6, 0);
    m_j1 = point(0, 0, 0);
    m_p = point(0.2, 0, 0);
    m_j2 = point(0.5, 0, 0);
    m_k = point(0.2, 0.1, 0);
    m_j3 = point(0.35, 0.1, 0);
    line(m_j1, m_p);
    line(m_p, m_j2);
    line(m_p, m_k);
    line(m_k, m_j3);
    route()->setConnectorPoint(L"J1", m_j1);
    route()->setConnectorPoint(L"J2", m_j2);
    route()->setConnectorPoint(L"J3", m_j3);
    if (!withWires) return;
    auto* list = new fromToWireList_t;
    list->Add(wire(L"W1", L"J1", L"1", L"J2", L"1"));
    list->Add(wire(L"W2", L"J1", L"2", L"J3", L"1"));
    list->Add(wire(L"W3", L"J2", L"2", L"J3", L"2"));
    (*list)[0]->gauge = L"20 AWG";
    (*list)[0]->colour = L"red";
    (*list)[1]->diameter = 0.0016;
    (*list)[1]->colour = L"black";
    route()->setWireList(list, 1);
}

fromToData_c* harnessFixture::wire(const wchar_t* name, const wchar_t* from, const wchar_t* fromPin, const wchar_t* to,
                                   const wchar_t* toPin) {
    auto* w = new fromToData_c;
    w->wireName = name;
    w->fromRef = from;
    w->fromPin = fromPin;
    w->toRef = to;
    w->toPin = toPin;
    return w;
}

std::string harnessFixture::bytesOf(const std::wstring& winPath) {
    std::string out;
    return readFileBytes(winPath, out) ? out : std::string();
}

int harnessFixture::xmllint(const std::wstring& winPath) {
    std::string cmd = "xmllint --noout --schema '" QML_SOURCE_DIR "/platform/routing/electricalLists.xsd' '" +
                      hostPathOf(winPath) + "' >/dev/null 2>&1";
    return std::system(cmd.c_str());
}
