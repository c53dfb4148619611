#pragma once
// Precompiled for every test program: the test framework, the standard
// headers and the host headers nearly every test includes. Parsing these
// once per program instead of once per test source is most of a test
// build's time. Each test still includes what it uses.
#include "app/CAmApp.h"
#include "app/uiEnvironment.h"
#include "model/moComponent.h"
#include "model/moConnectionPoint.h"
#include "model/moModel.h"
#include "model/moRouteAssembly.h"
#include "routing/moBaseRouteProperty.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moPropertySketchMap.h"
#include "sketch/sgSketch.h"
#include "support/hostFixture.h"
#include "ui/uiModelDoc.h"
#include "ui/uiSelectionMan.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>
