// Labels as the names of the controls beside them. Assistive technology reads a control's name
// from a label only when the label is the control's buddy; dialogs built from layouts set the
// label beside its field, so this links them after the layouts are filled.
//
// A combo box is named by its label alone on Linux: it publishes its chosen item as its name,
// whatever accessible name it was given, and a screen reader says what it sets from the labels Qt
// reports for it (the labels of its parent whose buddy it is). A combo box therefore needs such a
// label; one that no label beside it names takes a label that is never shown (NameByUnseenLabel).
#pragma once

#include <QString>

class QAbstractButton;
class QWidget;

// Makes every label in root's layouts the buddy of the control that follows it (the next column
// of a grid or else the cell below, the next item of a box layout, the field of a form row) and
// names that control, or the label's own buddy, by the label's text, unless it has a name.
void LinkLabelsToControls(QWidget& root);

// Names control by name where no label beside it does (a list of units beside a field, a box
// without a label) or where its label beside it would not tell it from another control of its
// window: name becomes its accessible name and the text of a label that is never shown, beside it,
// whose buddy it is instead of any label beside it. control must have its parent.
void NameByUnseenLabel(QWidget& control, const QString& name);

// Names the field of an editable combo box as its box is named, when the field has no name of its
// own: assistive technology lists the field as a child of the box and reads its name when it has
// the focus. Any other control is left as it is.
void NameEditableField(QWidget& control);

// The name of a control that its own label or text would not tell from another of its window:
// what it belongs to, then what it is ("Speed" "Significant Digits", "Left" "Invert Shape").
[[nodiscard]] QString QualifiedName(const QString& owner, const QString& name);

// Names a button that shows only a sign (a slider's "-" and "+", the "..." that browses for a
// field's file) after the control it serves, followed by its sign, so that two such buttons of a
// window are told apart by what they serve. served must have its name already.
void NameAfterServed(QAbstractButton& button, const QWidget& served);
