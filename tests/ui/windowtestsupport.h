// Small helpers of the window tests: clicks on dialog buttons and list entries as the user makes
// them, presses as assistive technology makes them (the document's file text and its cuts:
// partfixture.h).
#pragma once

#include "partfixture.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QDialog>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

// Clicks the push button of a dialog that reads text (without its mnemonic).
inline void ClickButton(QWidget& dialog, const QString& text)
{
    for (QPushButton* button : dialog.findChildren<QPushButton*>())
        if (button->text().remove(QLatin1Char('&')) == text) {
            QTest::mouseClick(button, Qt::LeftButton);
            return;
        }
    QFAIL("no such button");
}

// Clicks a list entry, scrolled into view first (in a multiple-selection list a click toggles it).
inline void ClickRow(QListWidget& list, int row)
{
    list.scrollToItem(list.item(row));
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {},
                      list.visualItemRect(list.item(row)).center());
}

// Shows a dialog modelessly and waits until it can take events.
inline bool ShowDialog(QDialog& dialog)
{
    dialog.show();
    return QTest::qWaitForWindowExposed(&dialog);
}

// Presses a button as assistive technology does, through its accessible press action (which no
// modal window holds back, unlike the mouse and the keys), and waits for its click; false when
// the button has no press action or is not clicked.
inline bool PressAccessibly(QAbstractButton& button)
{
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&button);
    if (face == nullptr || face->actionInterface() == nullptr) return false;
    QSignalSpy clicked(&button, &QAbstractButton::clicked);
    face->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    return !clicked.isEmpty() || clicked.wait();
}
