// The commands of time and modal forms: tick and modal.
#pragma once

#include <map>
#include <string>

#include "commands.h"

namespace kvrun {

const std::map<std::string, Command>& ModalCommands();

}  // namespace kvrun
