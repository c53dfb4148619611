#pragma once
// The host the benchmarks run in: a fresh temporary root whose top assembly
// holds a number of piping route sub-assemblies, started once for the
// program and removed at its end.
#include "app/CAmApp.h"
#include "app/qmlHost.h"
#include "model/moComponent.h"
#include "model/moModel.h"
#include "model/moRouteAssembly.h"
#include "ui/uiModelDoc.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

struct benchHost_s {
    std::string root;
    uiAssemblyDoc_c* top = nullptr;

    // Routes "Route1" ... "Route<routes>" with the given bend radius; the
    // routing library is copied in from librarySource when one is given.
    benchHost_s(const char* prefix, int routes, double bendRadius, const char* librarySource = nullptr) {
        namespace fs = std::filesystem;
        std::string tmpl = (fs::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
        root = mkdtemp(tmpl.data());
        if (librarySource)
            fs::copy(fs::path(librarySource) / "library", fs::path(root) / "library", fs::copy_options::recursive);
        fs::create_directories(fs::path(root) / "plant");
        std::string components;
        for (int i = 1; i <= routes; ++i) {
            const std::string n = std::to_string(i);
            std::ofstream(fs::path(root) / "plant" / ("route" + n + ".qmlasm"))
                << R"({"type":"assembly","routeAssembly":true,"routeType":2,"routeValues":{"stubLength":0.05,)"
                << R"("bendRadius":)" << bendRadius << R"(,"pipeDiameter":0.0603}})";
            components +=
                std::string(i > 1 ? "," : "") + R"({"name":"Route)" + n + R"(","file":"route)" + n + R"(.qmlasm"})";
        }
        std::ofstream(fs::path(root) / "plant" / "top.qmlasm")
            << R"({"type":"assembly","components":[)" << components << "]}";
        hostOptions_s o;
        o.root = root;
        o.playBack = true;
        qmlHost_c::get().start(o);
        top = static_cast<uiAssemblyDoc_c*>(am_GetApp()->openDocument(L"C:\\plant\\top.qmlasm"));
        uiAssemblyDoc_c::getOrSetTop(nullptr, top, 0);
    }
    ~benchHost_s() {
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    benchHost_s(const benchHost_s&) = delete;
    benchHost_s& operator=(const benchHost_s&) = delete;

    moComponent_c* routeComponent(int i) const { return top->getModel()->getComponents().at(i); }
    moRouteAssembly_c* routeAssembly(int i) const {
        return static_cast<moRouteAssembly_c*>(routeComponent(i)->getModel(0));
    }
};
