#include "ui/libraries/toolclipboard.h"

#include <QByteArray>
#include <QClipboard>
#include <QMimeData>

#include <string>
#include <string_view>

namespace TOOL_CLIPBOARD {

QString GetToolFormat()
{
    return QString::fromLatin1(CMillToolConfigurationGeneric::CLIPBOARD_FORMAT);
}

void PutSettings(QClipboard& clipboard, const CMillToolConfigurationGeneric& settings,
                 EToolKind copiedFrom)
{
    const std::string block = settings.CopyToClipboardData(copiedFrom);
    auto* data = new QMimeData;
    data->setData(GetToolFormat(), QByteArray(block.data(), static_cast<qsizetype>(block.size())));
    clipboard.setMimeData(data);
}

bool HasSettings(const QClipboard& clipboard)
{
    const QMimeData* data = clipboard.mimeData();
    return data != nullptr && data->hasFormat(GetToolFormat());
}

CResultWMessages TakeSettings(const QClipboard& clipboard, CMillToolConfigurationGeneric& settings,
                              EToolKind pastedOnto)
{
    if (!HasSettings(clipboard)) return CResultWMessages(false);
    const QByteArray block = clipboard.mimeData()->data(GetToolFormat());
    return settings.PasteFromClipboardData(
        std::string_view(block.constData(), static_cast<std::size_t>(block.size())), pastedOnto);
}

}  // namespace TOOL_CLIPBOARD
