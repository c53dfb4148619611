/*
 * Defines the run-time classes by which getHighlightColour recognises a colour record.
 */
#include "ui/uoHighLightColorData.h"

IMPLEMENT_DYNAMIC(uoSpecialHighLightData_c, CObject)
IMPLEMENT_DYNAMIC(uoHighLightColorData_c, uoSpecialHighLightData_c)

uoSpecialHighLightData_c::~uoSpecialHighLightData_c() = default;
