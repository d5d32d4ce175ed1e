// CAccessibleLeaf: what every accessible leaf of a control shares, a part a user presses or
// toggles that is no widget of its own (a tab of a row of tabs, an entry of a ribbon's drop-down):
// it has no children, takes no text, and offers the actions its class names and runs, without
// key bindings. WithoutMnemonic: the text a screen reader reads for a label with mnemonic marks.
//
// User-interface thread only.
#pragma once

#include <QAccessible>
#include <QString>
#include <QStringList>

class CAccessibleLeaf : public QAccessibleInterface, public QAccessibleActionInterface
{
  public:
    [[nodiscard]] QAccessibleInterface* child(int /*index*/) const override { return nullptr; }
    [[nodiscard]] int childCount() const override { return 0; }
    [[nodiscard]] int indexOfChild(const QAccessibleInterface* /*child*/) const override
    {
        return -1;
    }
    [[nodiscard]] QAccessibleInterface* childAt(int /*x*/, int /*y*/) const override
    {
        return nullptr;
    }
    void setText(QAccessible::Text /*kind*/, const QString& /*text*/) override {}
    void* interface_cast(QAccessible::InterfaceType kind) override
    {
        if (kind == QAccessible::ActionInterface)
            return static_cast<QAccessibleActionInterface*>(this);
        return nullptr;
    }
    [[nodiscard]] QStringList keyBindingsForAction(const QString& /*name*/) const override
    {
        return {};
    }
};

// text with its mnemonic marks removed: "&" dropped, "&&" made "&".
[[nodiscard]] QString WithoutMnemonic(QString text);
