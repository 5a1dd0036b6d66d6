// The commands that drive the keyboard (key, type) and read the focus
// (focus).
#pragma once

#include <map>
#include <string>

#include "commands.h"

namespace kvrun {

const std::map<std::string, Command>& KeyboardCommands();

}  // namespace kvrun
