// The product-suite search: whether the system's "ProductSuite" list names a suite.
#pragma once

#include "platform/win32.h"

namespace qaxutils {

// Case-sensitive; any failure to read the list answers no.
bool IsProductSuiteListed(LPCSTR suite);

} // namespace qaxutils
