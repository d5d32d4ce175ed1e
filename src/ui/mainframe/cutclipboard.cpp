#include "ui/mainframe/cutclipboard.h"

#include <QByteArray>
#include <QClipboard>
#include <QMimeData>

#include <algorithm>

namespace CUT_CLIPBOARD {

QString GetCutFormat()
{
    return QStringLiteral("MirvexClipboardFormatIndentifierCut");
}

bool PutCuts(QClipboard& clipboard, const std::string& design)
{
    QByteArray block(design.data(), static_cast<qsizetype>(design.size()));
    block.append('\0');
    auto* data = new QMimeData;
    data->setData(GetCutFormat(), block);
    clipboard.setMimeData(data);
    return HasCuts(clipboard);
}

bool HasCuts(const QClipboard& clipboard)
{
    const QMimeData* data = clipboard.mimeData();
    return data != nullptr && data->hasFormat(GetCutFormat());
}

std::optional<std::string> TakeCuts(const QClipboard& clipboard)
{
    if (!HasCuts(clipboard)) return std::nullopt;
    const QByteArray block = clipboard.mimeData()->data(GetCutFormat());
    const qsizetype end = std::min(kMaxCutBytes, block.size());
    const char* start = block.constData();
    const qsizetype length = std::find(start, start + end, '\0') - start;
    if (length < kMinCutBytes) return std::nullopt;
    return std::string(start, static_cast<std::size_t>(length));
}

void ClearToEmptyText(QClipboard& clipboard)
{
    clipboard.setText(QString());
}

}  // namespace CUT_CLIPBOARD
