#pragma once

class uiAssemblyDoc_c;
class uiRouteFab_c;

// The top document of the route document's own plant, whichever plant is in
// front: the open document that has it as its active route or holds its
// model; else the top of the document its route model was made in, else
// that of the document that holds it. Null when no open plant holds it. The
// rebuild and every step it runs work there.
uiAssemblyDoc_c* ownTopDocument(const uiRouteFab_c* doc);
