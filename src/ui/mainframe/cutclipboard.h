// Cuts on the system clipboard. Copied cuts travel as the text of an exported design (the XML of
// a ".MirvexDesign" file) under the clipboard format "MirvexClipboardFormatIndentifierCut", so
// that every running copy of the program, on any desktop session that shares the clipboard,
// pastes what another one copied. The format name is the interchange name and never changes.
//
// The block: the text as UTF-8 without a byte-order mark, followed by one zero byte, and no other
// format beside it. A block from outside is not trusted: it is read up to its first zero byte or
// its end, at most kMaxCutBytes bytes, and a text of fewer than kMinCutBytes bytes is no design.
// User-interface thread only (QClipboard).
#pragma once

#include <QString>

#include <optional>
#include <string>

class QClipboard;

namespace CUT_CLIPBOARD {

// The name of the cut format.
[[nodiscard]] QString GetCutFormat();
// The longest text read from the clipboard, in bytes.
inline constexpr qsizetype kMaxCutBytes = 10'000'000;
// The shortest text that can be a design, in bytes.
inline constexpr qsizetype kMinCutBytes = 11;

// Replaces the clipboard's content by the design text; true when the clipboard holds it after.
bool PutCuts(QClipboard& clipboard, const std::string& design);
// Whether the clipboard offers the cut format.
[[nodiscard]] bool HasCuts(const QClipboard& clipboard);
// The design text on the clipboard; nothing when there is none, or it is too short to be one.
[[nodiscard]] std::optional<std::string> TakeCuts(const QClipboard& clipboard);
// Replaces the clipboard's content by an empty text, so that data that cannot be pasted is not
// offered again.
void ClearToEmptyText(QClipboard& clipboard);

}  // namespace CUT_CLIPBOARD
