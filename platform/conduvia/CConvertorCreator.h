#pragma once
#include "qmlexport.h"

#include <string>

// Conversion and merging of component and cable libraries. Answers 0 when done.
class QMLAPI CConvertorCreator {
public:
    static int Convert(const std::wstring& path);
    static int MergeComponentLibrary(const std::wstring& xmlPath, const std::wstring& libraryPath,
                                     const std::wstring& outPath, bool fromXml);
    static int MergeCableLibrary(const std::wstring& xmlPath, const std::wstring& libraryPath,
                                 const std::wstring& outPath, bool fromXml);
};
