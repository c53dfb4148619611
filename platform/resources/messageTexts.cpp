/*
 * Holds a fixed table that pairs string ids with wide texts and hands out a pointer to its first
 * entry. The lookup in stringTable.cpp walks it from the top and takes the first entry whose id
 * matches, so a second entry with the same id would not be reached. The entries are not sorted by
 * id, which rules out a binary search. A "%1" in a text is still raw here and is filled in by the
 * formatting functions of the string table.
 */
#include "resources/messageTexts.h"

// Texts of the string ids the system shows. Ids 90000 and up are the stand-in
// host's own.
const messageText_s* messageTexts() {
    // Static storage keeps the entries alive after the call, so callers may hold the pointer. New
    // entries go above the last one: the walk stops at the first null text, whatever its id, and
    // anything after it would be lost.
    static const messageText_s table[] = {
        {10820, L"The function %1 was not found in the routing library."},
        {23373, L"The fitting can only be dropped on a point of the route."},
        {12653, L"The fitting %1 is already at this point of the route."},
        {15612, L"The alignment line of the fitting cannot be found: select one center line at the point."},
        {59324, L"The component is added to the spool of the route segment."},
        {12501, L"The route sketch could not be created."},
        {12704, L"The route assembly of the selected route cannot be found."},
        {10146, L"The route cannot be edited while its assembly is edited in the context of another assembly."},
        {58852, L"The route cannot be edited in the active configuration."},
        {24962, L"Start Route and Sketch"},
        {19492, L"Remove Clips\nRemove route clips"},
        {12603, L"The active model cannot be edited."},
        {25270, L"The active model is locked for editing."},
        {17571, L"The route cannot be made tangent to the geometry at its ends."},
        {17579, L"The lines are too short for a bend of the route's bend radius."},
        {17880, L"Auto Route\nauto-route"},
        {18260, L"The spline could not be created."},
        {20405, L"No orthogonal route could be made between the selected points."},
        {28698, L"No route could be made between the selected points."},
        {25641, L"Some bends could not be filleted with the bend radius %1."},
        {18781, L"Highlight Route Fixed Diameter"},
        {18783, L"Unhighlight Route Fixed Diameter"},
        {8267, L"Adding the connection points of %1 to the route"},
        {10545, L"A drawing cannot be used as a routing part."},
        {12310, L"No"},
        {12637, L"The part does not have enough connection points."},
        {12689, L"A connection point lies on the route point of the part."},
        {12690, L"The part needs exactly one route point."},
        {22912, L"Route On Drop"},
        {24841, L"Components"},
        {24842, L"Equipment"},
        {25670, L"Connection points that are used by the route cannot be removed."},
        {58331, L"Add Connection Points"},
        {90001, L"The document could not be opened: %1"},
        {0, nullptr},
    };
    // The array's length is lost in the returned pointer, so the closing entry is the reader's one
    // sign of the end.
    return table;
}
