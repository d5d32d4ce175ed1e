/*
 * Clears the focus flag only after the base class has filled the option.
 */
#include "ui/libraries/checkcelldelegate.h"

void CCheckCellDelegate::initStyleOption(QStyleOptionViewItem* option,
                                         const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    option->state &= ~QStyle::State_HasFocus;
}
