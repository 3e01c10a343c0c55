#pragma once
#include "component/dialogs/SelectCodeTreeFormUnit.h"
