#pragma once
// The client member of the partner region windows.
#include "shell/codetables/RegionFormUnit.h"
