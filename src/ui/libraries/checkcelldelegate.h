// CCheckCellDelegate: the drawing of a library list's check-box column ("Available"). The cell
// holds a check box and no text, so the keyboard focus frame the style draws around a cell's text
// would stand as an empty box beside the check box; it is left out there. The whole row is
// selected and highlighted, which shows where the user is.
#pragma once

#include <QStyledItemDelegate>

class CCheckCellDelegate final : public QStyledItemDelegate
{
    Q_OBJECT

  public:
    using QStyledItemDelegate::QStyledItemDelegate;

  protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};
