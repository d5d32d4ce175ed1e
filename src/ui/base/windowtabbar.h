// CWindowTabBar: a row of tabs of the main window (the views' tabs, the ribbon's categories) that
// keeps its tab while a question stands over the window (IsHeldByQuestion, windowquestion.h).
//
// The question keeps the mouse and the keys from the row; assistive technology reaches it through
// the row's accessible interface, which this class supplies in place of the platform's: the row
// is a page tab list whose children are its tabs, in order, each named by its accessible name or
// its text (without the mnemonic marks), described by its tooltip, selected when current, and with
// one action, "press", that makes it the current tab as a click does, unless a question holds the
// window (then nothing changes, and no view or page is shown and hidden again on the way). The
// interfaces come from a factory installed once for the program's life (it keeps no state).
//
// User-interface thread only.
#pragma once

#include <QTabBar>

class CWindowTabBar final : public QTabBar
{
    Q_OBJECT

  public:
    explicit CWindowTabBar(QWidget* parent = nullptr);
};
