// A dialog's Help button, and the request it makes. Every dialog that has one gets it here, so
// that all of them behave alike: the button reads "Help", stands where the desktop puts a dialog's
// Help button (QDialogButtonBox's help role), and pressing it (a click, Space or Enter while it
// has the focus, or the press of assistive technology) asks for the help F1 gives in that dialog.
// The dialog stays open and keeps its values; the help window opens beside it.
//
// The request is a CHelpRequestEvent sent to the dialog. The program's context help
// (ui/mainframe/contexthelp.h) watches the application and answers it with the dialog's page;
// where nothing answers (a dialog shown on its own), the press does nothing.
//
// A dialog's page is found by its object name (ui/mainframe/helpcontents.h); a dialog whose page
// follows what it edits (a shape's options take the page of their shape) names the tool page
// itself with SetDialogHelpPage, and then F1 and its Help button both open that page.
//
// User-interface thread only.
#pragma once

#include <QEvent>

class QDialogButtonBox;
class QPushButton;
class QWidget;

class CHelpRequestEvent final : public QEvent
{
  public:
    CHelpRequestEvent() : QEvent(Type()) {}

    // The event type, registered once.
    [[nodiscard]] static QEvent::Type Type();
};

// What a Help button shows: its text alone, or the program's small help picture beside the text
// (the materials dialogs, which mark their Help button so).
enum class EHelpButtonLook
{
    Text,
    TextAndPicture,
};

// Adds the Help button to a dialog's buttons (object name "help") and returns it.
QPushButton* AddHelpButton(QDialogButtonBox& buttons, EHelpButtonLook look = EHelpButtonLook::Text);

// Names the tool page of dialog: the string number of an Instructor page
// (ui/panes/quickhelppane.h).
void SetDialogHelpPage(QWidget& dialog, unsigned toolPage);
// The tool page dialog names; 0 when it names none.
[[nodiscard]] unsigned GetDialogHelpPage(const QWidget& dialog);
