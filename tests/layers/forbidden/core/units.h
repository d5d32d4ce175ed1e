#pragma once

#include <QString>
#include <queue>

#include <ui/window.h>
