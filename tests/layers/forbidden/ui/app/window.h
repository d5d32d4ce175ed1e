#pragma once

#include "cuts/cut.h"

#include <QMainWindow>
#include <QtCore/QString>
