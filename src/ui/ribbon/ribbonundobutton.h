// CRibbonUndoButton and CRibbonRedoButton: the drop-down buttons of the quick access bar that undo
// or redo one step (the face) or several (a line of the list). The list is filled each time it
// opens (AboutToFill); the label under it counts the lines up to the one under the pointer, "Undo
// 1 Action" / "Undo %d Actions" (redo: "Redo ..."), and reads "Cancel" while the pointer is on no
// line.
//
// The action number says what the last click chose: -1 the face (or nothing yet), n the n-th line
// of the list while the command it sends (Clicked) runs; it is -1 again afterwards, so that a
// later click on the face or a keyboard shortcut counts one step.
//
// Assistive technology reads the drop-down's one entry, the list with its label, by the button's
// text (ribbonaccessible.h).
#pragma once

#include <QStringList>
#include <QToolButton>

class QLabel;
class QListWidget;

class CRibbonUndoButton : public QToolButton
{
    Q_OBJECT

  public:
    explicit CRibbonUndoButton(const QString& text, QWidget* parent = nullptr);

    // Empties the list, and adds one line.
    void CleanUpUndoList();
    void AddUndoAction(const QString& text);
    [[nodiscard]] QStringList GetActions() const;

    [[nodiscard]] int GetActionNumber() const { return m_actionNumber; }
    // The label under the list for n lines picked (0: none).
    [[nodiscard]] QString GetLabelFor(int n) const;
    [[nodiscard]] QString GetLabelText() const;

    // Opens the list as a click on the arrow does, and picks its n-th line (1-based) as a click
    // on it does.
    void OpenList();
    void PickLine(int n);
    void HoverLine(int n);

  signals:
    void AboutToFill(CRibbonUndoButton* button);
    void Clicked(CRibbonUndoButton* button);

  protected:
    void SetLabels(const QString& oneAction, const QString& actionsFormat);

  private:
    QListWidget* m_list = nullptr;
    QLabel* m_label = nullptr;
    QString m_oneAction;
    QString m_actionsFormat;
    int m_actionNumber = -1;
};

class CRibbonRedoButton final : public CRibbonUndoButton
{
    Q_OBJECT

  public:
    explicit CRibbonRedoButton(const QString& text, QWidget* parent = nullptr);
};
