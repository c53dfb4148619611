#pragma once
#include "qmlexport.h"

class moFabricatedRoute_c;
class sgLineHandle;

// 1 when the rebuild breaks the line's pipe run with a coupling at a stock
// length: such a line is piped piece by piece, sloped or not.
QMLAPI int takesCouplingsAtStockLengths(moFabricatedRoute_c* route, const sgLineHandle& line);
