// The program's top-level window: the frame that holds the ribbon, the tabbed design and 3D views
// and the docking panes.
#pragma once

#include <QMainWindow>

class CMainWindow : public QMainWindow
{
    Q_OBJECT

  public:
    explicit CMainWindow(QWidget* parent = nullptr);
};
