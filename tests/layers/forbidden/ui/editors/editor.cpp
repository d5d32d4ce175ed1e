#include "ui/base/numberedit.h"
#include "ui/views/designview.h"

#include <QMouseEvent>
