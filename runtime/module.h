// The module that holds the unit's resources (its cursors). The resource
// compiler generates the accessor from resources/ziVivire.rc (see
// runtime/CMakeLists.txt); its first call registers the module.
#pragma once

#include "vcl/Windows.h"

HINSTANCE ZiVivireInstance();
