// The program's top-level window. For now it is the empty frame the ribbon, the tabbed design and
// 3D views and the docking panes will be added to.
#pragma once

#include <QMainWindow>

class CMainWindow : public QMainWindow
{
    Q_OBJECT

  public:
    explicit CMainWindow(QWidget* parent = nullptr);
};
