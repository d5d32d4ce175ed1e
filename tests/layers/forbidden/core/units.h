#pragma once

#include <QString>
#include <queue>

#include <ui/app/window.h>
