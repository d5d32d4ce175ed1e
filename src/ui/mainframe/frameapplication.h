// CFrameApplication: what the main window needs of the application object — the libraries and the
// one document (CLibraryStore), and the settings the window keeps its choices in. The application
// object implements it and hands itself to the main window, so the window never knows its class.
#pragma once

#include "ui/libraries/librarystore.h"

class QSettings;

class CFrameApplication : public CLibraryStore
{
  public:
    virtual ~CFrameApplication() = default;

    [[nodiscard]] virtual QSettings& GetSettings() = 0;
};
