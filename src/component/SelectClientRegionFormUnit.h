#pragma once
#include "component/SelectCodeTreeFormUnit.h"
