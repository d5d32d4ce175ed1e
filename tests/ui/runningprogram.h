// What the window tests that run the whole program (started as its main starts it) look for
// first: the program's main window among the application's top-level windows.
#pragma once

#include "ui/mainframe/mainframe.h"

#include <QApplication>

// The main window, or null before it is made.
inline CMainFrame* RunningMainFrame()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* frame = qobject_cast<CMainFrame*>(widget); frame != nullptr) return frame;
    return nullptr;
}
