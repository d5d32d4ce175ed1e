// DrawingIcon: the icon of one of the program's vector drawings (an SVG file, usually compiled in
// as a Qt resource), read the first time the icon is drawn or measured rather than when it is
// made. The ribbon makes several hundred icons at start-up, most of them for elements and menu
// entries that are not on the screen yet; reading and checking every drawing then was a large part
// of the time the window took to appear.
//
// The icon draws, sizes and scales as Qt's own icon of that file does, and reads the drawing once
// where Qt's engine reads it again for every size and mode it draws. It is null only when the
// file does not exist; a file that exists but holds no valid drawing shows nothing. Copies share
// the drawing once read. User-interface thread only.
#pragma once

#include <QIcon>
#include <QString>

[[nodiscard]] QIcon DrawingIcon(const QString& file);
