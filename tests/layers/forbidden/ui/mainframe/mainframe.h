#pragma once

#include "ui/editors/editor.h"
#include "ui/views/designviewframe.h"

#include <QMainWindow>
