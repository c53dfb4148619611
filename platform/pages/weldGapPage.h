#pragma once

class uiDvePage_c;

// The weld-gap page (43827): shows the weld gaps of the document's routes;
// closing it ends the weld-gap command that opened it.
void weldGapPage(uiDvePage_c& page);
