#pragma once
class CString;
class moModel_c;

// An assembly showing a configuration shows, in each of its routes, the
// flattened route made in that configuration (or, where it has none, the
// one of no configuration).
void showFlattenedRoutesOfConfiguration(moModel_c* assembly, const CString& configuration);
