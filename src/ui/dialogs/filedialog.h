// The program's own file dialog, the same on every desktop and modal over a window, for opening an
// existing file or choosing a file to save to (with overwrite confirmation and the default
// extension added to a name that has none). The starting path may be a folder, or a file to
// propose; empty starts in the dialog's own folder.
#pragma once

#include <QString>

#include <filesystem>

class QWidget;

struct CFileChoice
{
    bool save = false;
    // Qt name filters, separated by ";;", the first one chosen.
    QString filters;
    // The extension added to a name without one, without its dot.
    QString defaultSuffix;
};

// True with path set to the choice; false when the user cancelled.
bool AskFilePath(QWidget* parent, const CFileChoice& choice, std::filesystem::path& path);

// The file dialog of part documents ("Mirvex Files (*.MirvexPart)"), starting at path (a folder,
// or a file to propose): opening (save false) or saving (true, with overwrite confirmation and
// the extension added to a name without one). True with path set to the choice; false when the
// user cancelled.
bool AskPartFilePath(QWidget* parent, bool save, std::filesystem::path& path);
