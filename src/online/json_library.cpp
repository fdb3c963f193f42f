// SPDX-License-Identifier: MIT
// Boost.JSON, header-only, compiled once here for every build of the online library (the
// desktop, the page and Windows alike), so that no build needs Boost's compiled libraries.
#include <boost/json/src.hpp>
