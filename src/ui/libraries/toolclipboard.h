// One tool's settings for one material on the system clipboard, so that the tool setup dialog
// copies them from one tool (or one running copy of the program) and pastes them into another of
// the same kind. The block is the configuration's clipboard form (CMillToolConfigurationGeneric:
// the XML document "ClipBoard", naming the kind of tool copied from and its rate unit, as UTF-8
// followed by one zero byte) under the format "MirvexClipboardFormatIndentifierTool", with no
// other format beside it. Settings are put in the rate unit they hold and taken in the unit of
// the settings they are read into.
// A block from outside is not trusted: it is read within its own size only, a block that does not
// read cleanly or was copied from the other kind of tool pastes nothing, and a value it holds that
// the settings cannot take is replaced and named, as reading the tool library names it.
// User-interface thread only (QClipboard).
#pragma once

#include "core/result.h"
#include "machine/toolmaterialsettings.h"

#include <QString>

class QClipboard;

namespace TOOL_CLIPBOARD {

// The name of the tool format.
[[nodiscard]] QString GetToolFormat();

// Replaces the clipboard's content by the configuration, copied from a tool of that kind.
void PutSettings(QClipboard& clipboard, const CMillToolConfigurationGeneric& settings,
                 EToolKind copiedFrom);
// Whether the clipboard offers the tool format.
[[nodiscard]] bool HasSettings(const QClipboard& clipboard);
// Reads the clipboard's configuration into settings (its material included) of a tool of the kind
// pastedOnto, as CMillToolConfigurationGeneric::PasteFromClipboardData does: a warning names each
// value it replaced; an error, with settings unchanged, when the clipboard holds none that reads
// cleanly for that kind (with messages naming why, where the text says).
[[nodiscard]] CResultWMessages TakeSettings(const QClipboard& clipboard,
                                            CMillToolConfigurationGeneric& settings,
                                            EToolKind pastedOnto);

}  // namespace TOOL_CLIPBOARD
