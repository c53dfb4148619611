/*
 * Forwards library conversion and merging to the shared conduviaCalls_c as named calls, with the
 * arguments joined into one value, and returns its answer. All three operations pass 0 as the last
 * argument, the value the header gives for a finished operation.
 */
#include "conduvia/CConvertorCreator.h"
#include "conduvia/conduviaCalls.h"

using conduviaArgs::join;

int CConvertorCreator::Convert(const std::wstring& path) {
    return conduviaCalls_c::get().call("CConvertorCreator::Convert", join(path), 0);
}

int CConvertorCreator::MergeComponentLibrary(const std::wstring& xmlPath, const std::wstring& libraryPath,
                                             const std::wstring& outPath, bool fromXml) {
    // The operation name is a plain string that the compiler can't check against the method, so a
    // rename must change both.
    return conduviaCalls_c::get().call("CConvertorCreator::MergeComponentLibrary",
                                       join(xmlPath, libraryPath, outPath, fromXml), 0);
}

int CConvertorCreator::MergeCableLibrary(const std::wstring& xmlPath, const std::wstring& libraryPath,
                                         const std::wstring& outPath, bool fromXml) {
    return conduviaCalls_c::get().call("CConvertorCreator::MergeCableLibrary",
                                       join(xmlPath, libraryPath, outPath, fromXml), 0);
}
