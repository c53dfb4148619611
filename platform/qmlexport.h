#pragma once
// One export macro for every library of the project: the build hides all
// symbols by default and only what carries this mark is visible.
#define QMLAPI __attribute__((visibility("default")))
#define QML_EXTERN_C extern "C" QMLAPI
