#include "ui/dialogs/filedialog.h"

#include "document/partfile.h"
#include "ui/base/uistrings.h"

#include <QFileDialog>

bool AskFilePath(QWidget* parent, const CFileChoice& choice, std::filesystem::path& path)
{
    QFileDialog dialog(parent);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setNameFilter(choice.filters);
    dialog.setAcceptMode(choice.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(choice.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(choice.defaultSuffix);
    std::error_code error;
    if (std::filesystem::is_directory(path, error)) {
        dialog.setDirectory(QString::fromStdString(path.string()));
    } else if (!path.empty()) {
        if (path.has_parent_path())
            dialog.setDirectory(QString::fromStdString(path.parent_path().string()));
        dialog.selectFile(QString::fromStdString(path.string()));
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
    path = std::filesystem::path(dialog.selectedFiles().constFirst().toStdString());
    return true;
}

bool AskPartFilePath(QWidget* parent, bool save, std::filesystem::path& path)
{
    // The extension without its dot.
    return AskFilePath(parent,
                       {save, UiString(UI_STRING::kMirvexFiles),
                        QString::fromLatin1(PART_FILE::PART_EXTENSION).mid(1)},
                       path);
}
