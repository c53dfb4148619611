#pragma once
// Fittings dropped on the route of the connection-point plant: the route
// sub-assembly Route1 (at x = 10 in the top assembly) with its route sketch
// in edit, the route document active. Library parts of the repository are
// copied under C:\plant.
#include "app/hostDrop.h"
#include "app/hostRouting.h"
#include "cpoints/plantFixture.h"
#include "geom/mgXform.h"
#include "model/documentReader.h"
#include "model/moReference.h"
#include "model/moRoutePoint.h"
#include "model/moRoutingSpoolFolder.h"
#include "routing/moBaseRouteProperty.h"
#include "routing/moFabRouteInLineMiddleFittingRef.h"
#include "routing/moFabRouteInLineOLetFittingRef.h"
#include "routing/moPropertySketchMap.h"

#include <fstream>
#include <optional>
#include <sstream>

class inlineFixture : public plantFixture {
protected:
    void openRoute(double stub = 0.3, double bend = 0.1) {
        openPlant({}, stub, bend);
        top->setActiveRoute(doc.get());
    }
    // Permanent route geometry; indexes.
    int point(double x, double y, double z) {
        sgPointHandle p = sketch->addNewPointH(mgPoint_c(x, y, z), 1);
        p.makeSelfPermanent();
        return p.getIndex();
    }
    int line(int a, int b) {
        int i = sketch->addLine(a, b);
        sgLineHandle(sketch, i).makeSelfPermanent();
        return i;
    }
    int spline(int a, int mid, int b) {
        int i = sketch->addSpline({a, mid, b});
        sgSplineHandle(sketch, i).makeSelfPermanent();
        return i;
    }
    // A part of the repository's routing library (of its piping folder
    // unless another is named), copied into the plant.
    std::wstring libraryPart(const std::string& rel, const std::string& area = "piping") {
        std::ifstream in(std::string(QML_SOURCE_DIR) + "/library/" + area + "/" + rel, std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        EXPECT_FALSE(bytes.str().empty()) << rel;
        std::string base = rel.substr(rel.rfind('/') + 1);
        std::wstring path = L"C:\\plant\\" + std::wstring(base.begin(), base.end());
        writeFile(path, bytes.str());
        return path;
    }
    // The part model of a file, as the host's drag and drop hands it over.
    std::unique_ptr<moModel_c> partModel(const std::wstring& path) {
        docData_s data;
        std::string why;
        EXPECT_TRUE(loadDocumentFile(path, &data, &why)) << why;
        return std::unique_ptr<moModel_c>(data.model);
    }
    int drop(const std::string& name, const std::wstring& file, double x, double y, double z) {
        std::string why;
        int done = hostDrop_c::dropPart(top, CString(std::wstring(name.begin(), name.end())), CString(file),
                                        mgPoint_c(x, y, z), &why);
        lastWhy = why;
        return done;
    }
    // A route line from the origin one metre along x whose property names
    // `spool` (and gives it `spoolColor`, when there is one), and the plant's
    // folder of that spool named `folderName` (none for null).
    struct spoolOnLine_s {
        int spoolLine;
        moBaseRouteProperty_c* prop;
        moRoutingSpoolFolder_c* folder;
    };
    spoolOnLine_s spoolOnLine(const wchar_t* spool, const wchar_t* folderName,
                              std::optional<unsigned long> spoolColor = {}) {
        const int a = line(point(0, 0, 0), point(1, 0, 0));
        auto* prop = new moBaseRouteProperty_c();
        prop->setSpoolName(spool);
        if (spoolColor) prop->setSpoolColor(*spoolColor);
        route->getPropertySketchMap()->setProperty(sgLineHandle(sketch, a), prop);
        moRoutingSpoolFolder_c* folder = folderName ? new moRoutingSpoolFolder_c(folderName) : nullptr;
        if (folder) top->getModel()->addFeatureFolder(folder);
        return {a, prop, folder};
    }
    // A component of the plant that names no file.
    moComponent_c* plantMember(const wchar_t* name) {
        auto* c = new moComponent_c(name, L"");
        top->getModel()->addComponent(c);
        return c;
    }
    std::string sketchText() const { return hostRouting_c::describeSketch(*sketch); }
    // Takes every fitting record off the route.
    void clearFittings() {
        while (route->getSkConArray().GetSize() > 0) {
            auto* f = static_cast<moFabRouteCompFactory_c*>(route->getSkConArray().GetAt(0));
            route->removeFitting(f);
            moFabRouteCompFactory_c::Release(f);
        }
    }
    int fittingCount() const { return route->getSkConArray().GetSize(); }
    moFabRouteInLineFittingRef_c* fitting(int i = 0) const {
        return static_cast<moFabRouteInLineFittingRef_c*>(route->getSkConArray().GetAt(i));
    }
    // The live segments of a type that use the sketch point at a position.
    std::vector<sgEntHandle> segmentsAt(double x, double y, double z, int type = -1) const {
        std::vector<sgEntHandle> out;
        int index = -1;
        if (!sketch->pointExists(mgPoint_c(x, y, z), &index)) return out;
        suDynamicArray<sgEntHandle> ents;
        sgPointHandle(sketch, index).getEntitiesUsingPoint(type, 1, nullptr, &ents);
        for (int i = 0; i < ents.count(); ++i) out.push_back(ents[i]);
        return out;
    }
    int relationBetween(int kind, const sgEntHandle& a, const sgEntHandle& b) const {
        return sketch->findConstraint(kind, &a, &b) >= 0 || sketch->findConstraint(kind, &b, &a) >= 0;
    }

    std::string lastWhy;
};
