// What the help dialogs share: the version line they show and the way their links are dressed.
// Links to the maker's site go over https only: the host comes from the string table, never from
// anything the user or a page typed.
#pragma once

#include <QString>
#include <QUrl>

class CHyperlink;

// The scheme every link to the maker's web site takes, and the one of mail links.
inline const QString kSecureWebPrefix = QStringLiteral("https://");
inline const QString kMailPrefix = QStringLiteral("mailto:");

// The bug tracker's page on the maker's site.
[[nodiscard]] QUrl BugTrackerUrl();

// "Version:", a blank and the program's version.
[[nodiscard]] QString VersionLine();
// Gives a dialog's link the dialogs' link font (12-point Helvetica) and fixes its size to its
// text, so the dialog's layout keeps it at that size.
void FitLink(CHyperlink& link);
