#pragma once
#include "afx/CString.h"
#include "geom/mgPoint.h"

#include <vector>

class moModel_c;

// Pictures of models for reports: the model's centre line drawn in an
// isometric view on a light background, written as JPEG through the host's
// JPEG library "qmljpeg.dll" in the program folder.
class QMLAPI uiPictureService_c {
public:
    static constexpr int kWidth = 480;
    static constexpr int kHeight = 360;
    // 1 when the picture was written (logged as "file written <path>").
    static int writeIsometricJpeg(const moModel_c* model, const CString& winPath);
    // The RGB pixels of the view, kWidth x kHeight, three bytes a pixel.
    static std::vector<unsigned char> renderIsometric(const std::vector<mgPoint_c>& path);
};
