#pragma once

#include "core/units.h"
#include "ui/dialogs/errordlg.h"

#include <QLineEdit>
