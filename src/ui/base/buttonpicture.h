// The pictures of the dialogs' command buttons, every one the program's own drawing
// (resources/icons), so that all buttons that show one show it alike:
// - image buttons (CImageButton): the picture above the caption at the large picture size, the
//   button sized to both: New, Delete, Edit and Copy of the materials and tool libraries, and the
//   tool setup's Calculator;
// - ShowButtonPicture: a small picture on the left of a push button's text, the text kept as it
//   was (the Help button of the materials dialogs).
// User-interface thread only.
#pragma once

#include <QToolButton>

class QAbstractButton;
class QKeyEvent;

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

// What Enter does while an image button has the keyboard focus: press the button, as a dialog's
// push button that becomes the default while it has the focus does, or go to the dialog, whose
// default button (OK) takes it.
enum class EEnterKey
{
    PressesButton,
    GoesToDialog,
};

// A command button of a dialog that shows its picture above its caption. It takes the focus by
// Tab and by a click as a push button does, Space presses it, a mnemonic in the caption presses
// it, and Enter does what enter says. Never a default button itself.
class CImageButton final : public QToolButton
{
    Q_OBJECT

  public:
    // The side of the picture, in device-independent pixels: the large picture of a command.
    static constexpr int kPictureSide = 32;

    CImageButton(const QString& text, EButtonPicture picture, EEnterKey enter,
                 QWidget* parent = nullptr);

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    EEnterKey m_enter;
};
