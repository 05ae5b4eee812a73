#pragma once

// The enumeration and its saved member names sit beside the upgrade table
// records, which parse it (core cannot include the model).
#include "game/core/UpgradeType.h"
