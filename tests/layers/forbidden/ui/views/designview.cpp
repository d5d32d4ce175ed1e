#include "ui/views/designview.h"

#include "ui/base/numberedit.h"
#include "ui/editors/editorhost.h"
#include "ui/mainframe/mainframe.h"
#include "ui/views/designviewframe.h"
