// The pictures the dialogs' command buttons show: a small drawing on the left of the button's
// text (New, Delete, Edit and Copy of the materials and tool libraries, the tool setup's
// Calculator, the Help button of the materials dialogs). Every such button gets its picture here,
// so that all of them show it alike: the program's drawing (resources/icons), at the side of a
// small icon, the text kept as it was. User-interface thread only.
#pragma once

class QAbstractButton;

enum class EButtonPicture
{
    New,
    Delete,
    Edit,
    Copy,
    Calculator,
    Help,
};

void ShowButtonPicture(QAbstractButton& button, EButtonPicture picture);
