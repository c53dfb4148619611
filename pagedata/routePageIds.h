#pragma once

// Page template ids that the routing library, the add-in and the page library
// share, each declared once.

// The align-fitting page.
constexpr int kPageAlignFitting = 52600;
// The auto-route page (guidelines are shown while it is up).
constexpr int kPageAutoRoute = 6862;
// The change-route page.
constexpr int kPageChangeRoute = 28501;
// The route-through-clip page.
constexpr int kPageClip = 52284;
// The electrical library page.
constexpr int kPageElecLibrary = 9646;
// The electrical library wizard (also the from-to wizard).
constexpr int kPageElecLibraryWizard = 9687;
// The fixed-length page.
constexpr int kPageFixedLength = 27005;
// The new-route (route properties) page.
constexpr int kPageNewRoute = 14520;
// The repair command's message page.
constexpr int kPageRepairMessage = 2617;
// The route-extend page.
constexpr int kPageRouteExtend = 7263;
// The routing-rules page.
constexpr int kPageRules = 47216;
// The simple-route page.
constexpr int kPageSimpleRoute = 54808;
// The connection-points page.
constexpr int kPageCpoints = 16407;
// The split command's page.
constexpr int kPageSplitRoute = 26749;
// The splice page.
constexpr int kPageSplice = 16986;
// The spool page.
constexpr int kPageSpool = 55007;
// The wire-data page.
constexpr int kPageWireData = 14539;
// The select-route page (its closure lists the candidate routes).
constexpr int kPageSelectRoute = 9683;
