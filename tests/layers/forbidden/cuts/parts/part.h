#pragma once

#include "cuts/cut.h"
#include "simulation/mesh.h"
