#include "ui/base/numberedit.h"
#include "ui/ribbon/ribbonbar.h"
#include "ui/ribbon/ribbontable.h"
#include "ui/views/designview.h"

#include <QMouseEvent>
