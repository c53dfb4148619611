/*
 * Sets up electrical routes for tests by drawing a small branched sketch, naming three of its
 * points as connectors and optionally attaching a three-wire list. The harness can be built in the
 * route of the open assembly or in a route document opened on its own, and both ways share one
 * builder. Other helpers write a plant with two routes, read back output files and check them
 * against the list schema.
 */
#include "electrical/harnessFixture.h"
#include "model/moModel.h"
#include "model/moRouteAssembly.h"
#include "routing/moFabricatedRoute.h"
#include "sketch/sgSketch.h"
#include "ui/uiModelDoc.h"
#include "win/files.h"

#include <cstdlib>

void harnessFixture::openHarness(int withWires) {
    openRouteAssembly(moRouteElectrical, moRouteSubTypePlain);
    buildHarness(route(), withWires);
}

// A null return can still leave a document in out, because out is filled before the check that the
// document is a route assembly.
moFabricatedRoute_c* harnessFixture::openHarnessDocument(uiModelDoc_c** out) {
    if (!top()) openRouteAssembly(moRouteElectrical, moRouteSubTypePlain);
    uiModelDoc_c* doc = open(L"C:\\plant\\route1.qmlasm");
    if (out) *out = doc;
    if (!doc || !isRouteAssembly(doc->getModel())) return nullptr;
    moFabricatedRoute_c* r = static_cast<moRouteAssembly_c*>(doc->getModel())->getRoute();
    buildHarness(r, 1);
    return r;
}

void harnessFixture::buildHarness(moFabricatedRoute_c* r, int withWires) {
    sgSketch* sk = r->getRouteSketch();
    auto pt = [&](double x, double y) { return sk->addNewPoint(mgPoint_c(x, y, 0)); };
    // Coordinates are in metres. The branches meeting at m_p measure 0.2 to J1, 0.3 to J2 and,
    // around the corner m_k, 0.1 + 0.15 = 0.25 to J3.
    m_j1 = pt(0, 0);
    m_p = pt(0.2, 0);
    m_j2 = pt(0.5, 0);
    m_k = pt(0.2, 0.1);
    m_j3 = pt(0.35, 0.1);
    sk->addLine(m_j1, m_p);
    sk->addLine(m_p, m_j2);
    sk->addLine(m_p, m_k);
    sk->addLine(m_k, m_j3);
    r->setConnectorPoint(L"J1", m_j1);
    r->setConnectorPoint(L"J2", m_j2);
    r->setConnectorPoint(L"J3", m_j3);
    if (!withWires) return;
    auto* list = new fromToWireList_t;
    // Along the sketch W1 runs 0.2 + 0.3 = 0.5, W2 0.45 and W3 0.55.
    list->Add(wire(L"W1", L"J1", L"1", L"J2", L"1"));
    list->Add(wire(L"W2", L"J1", L"2", L"J3", L"1"));
    list->Add(wire(L"W3", L"J2", L"2", L"J3", L"2"));
    (*list)[0]->gauge = L"20 AWG";
    (*list)[0]->colour = L"red";
    (*list)[1]->diameter = 0.0016;
    (*list)[1]->colour = L"black";
    r->setWireList(list, 1);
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

// An unreadable file and an empty one both give an empty string.
std::string harnessFixture::bytesOf(const std::wstring& winPath) {
    std::string out;
    return readFileBytes(winPath, out) ? out : std::string();
}

// Zero means the file validates; other values are the raw status from std::system.
int harnessFixture::xmllint(const std::wstring& winPath) {
    std::string cmd = "xmllint --noout --schema '" QML_SOURCE_DIR "/platform/routing/electricalLists.xsd' '" +
                      hostPathOf(winPath) + "' >/dev/null 2>&1";
    return std::system(cmd.c_str());
}

uiModelDoc_c* harnessFixture::openTwoRoutePlant(const std::string& routeJson) {
    writeFile(L"C:\\plant\\route1.qmlasm", routeJson);
    writeFile(L"C:\\plant\\route2.qmlasm", routeJson);
    writeAssembly(L"C:\\plant\\top.qmlasm", {{"Route1", "route1.qmlasm"}, {"Route2", "route2.qmlasm"}});
    uiModelDoc_c* plant = open(L"C:\\plant\\top.qmlasm");
    // The plant becomes the top assembly only if it opened; otherwise the caller gets null.
    if (plant) uiAssemblyDoc_c::getOrSetTop(nullptr, static_cast<uiAssemblyDoc_c*>(plant), 0);
    return plant;
}
