// The pictures of the ribbon's commands and gallery icons: vector drawings of the program's own
// (resources/icons, compiled in as Qt resources under ":/icons/"). A command without a drawing of
// its own gets a null icon and is shown by its label alone.
#pragma once

#include "ui/ribbon/ribbontable.h"

#include <QIcon>

[[nodiscard]] QIcon GetRibbonIcon(int commandId);
// Icon number index of a gallery (numbers run on across the gallery's groups).
[[nodiscard]] QIcon GetRibbonGalleryIcon(ERibbonItems gallery, int index);
