// Small helpers of the window tests: the document's file text, a top-level cut by class, and
// clicks on dialog buttons and list entries as the user makes them.
#pragma once

#include "core/xmlmarkup.h"
#include "cuts/basecut.h"
#include "document/mirvexdoc.h"

#include <QDialog>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

#include <string>
#include <string_view>

// The document as its file holds it.
inline std::string XmlOf(const CMirvexDoc& document)
{
    std::string markup;
    (void)document.SaveToXml(markup);
    return markup;
}

// The first top-level cut of a class, or an empty pointer.
inline CSharedPointerWContainer FirstCut(const CMirvexDoc& document, std::string_view className)
{
    for (const CSharedPointerWContainer& cut : document.GetCutList())
        if (std::string_view(cut->GetCut()->GetClassName()) == className) return cut;
    return {};
}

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
