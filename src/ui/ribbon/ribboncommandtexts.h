// The texts of the ribbon's commands: for each command id one text, a description and, after the
// first "\n", the tooltip title. A text without "\n" is a description without title.
//
// The ribbon shows the title (with single "&" dropped and "&&" made "&") above the description in
// an element's tooltip. A command without a text (id 0 or -1, or a number not listed) shows only
// what its element set itself.
#pragma once

#include <QString>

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
