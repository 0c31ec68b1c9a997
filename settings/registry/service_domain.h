#pragma once
// The service domain is a setting of the per-user store, "Service/Domain",
// whose default is the edition's domain. An empty value names servers whole
// (server_name.h).

#include "edition/server_name.h"

namespace talvo {

class RegistryStore;

// The built-in naming when the value is missing or not a string.
ServerNaming LoadServerNaming(const RegistryStore &store);

} // namespace talvo
