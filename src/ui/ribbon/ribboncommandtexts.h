// The texts of the ribbon's commands: for each command id one text, a description and, after the
// first "\n", the tooltip title. A text without "\n" is a description without title.
//
// The ribbon shows the title (with single "&" dropped and "&&" made "&") above the description in
// an element's tooltip. A command without a text (id 0 or -1, or a number not listed) shows only
// what its element set itself.
#pragma once

#include <QString>

class QAction;

struct CCommandText
{
    QString description;
    QString title;
};

// The raw text of command id; empty when the command has none.
[[nodiscard]] QString GetRibbonCommandText(int id);

// The description and title of command id, as the tooltip shows them.
[[nodiscard]] CCommandText GetRibbonCommandTooltip(int id);

// A tooltip title with the mnemonic marks removed: "&" dropped, "&&" made "&".
[[nodiscard]] QString StripMnemonics(const QString& text);

// An element's tooltip: rich text, the title in bold above the description; either may be empty.
[[nodiscard]] QString ToolTipHtml(const CCommandText& text);
// The same words as plain text, the title on the line above the description: what an element
// hands assistive technology as its description, since a screen reader reads rich text tags and
// all.
[[nodiscard]] QString ToolTipPlain(const CCommandText& text);

// Gives command its tooltip and, in plain words, its description; the elements and menu entries
// that send the command show and hand on both, also when they change (a greyed command saying
// why).
void SetCommandTips(QAction& command, const CCommandText& text);
// The plain-word description of a command or menu entry: the one SetCommandTips gave, else its
// tooltip as it stands.
[[nodiscard]] QString GetPlainDescription(const QAction& entry);
// Copies command's tooltip and plain-word description onto entry.
void CopyCommandTips(QAction& entry, const QAction& command);
