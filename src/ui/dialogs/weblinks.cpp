#include "ui/dialogs/weblinks.h"

#include "ui/base/productinfo.h"
#include "ui/base/uistrings.h"
#include "ui/dialogs/hyperlink.h"

namespace {

// The link font the help dialogs ask for, in points.
constexpr int kLinkPoints = 12;
// The bug tracker's page on the maker's site.
const QString kBugTrackerPage = QStringLiteral("bugs/");

}  // namespace

QUrl BugTrackerUrl()
{
    return QUrl(kSecureWebPrefix + UiString(UI_STRING::kWebHost) + QLatin1Char('/') +
                kBugTrackerPage);
}

QString VersionLine()
{
    return UiString(UI_STRING::kVersion) + QLatin1Char(' ') + GetProductVersion();
}

void FitLink(CHyperlink& link)
{
    link.SetLinkPointFont(QStringLiteral("Helvetica"), kLinkPoints, false, false);
    link.setFixedSize(link.SizeToContent(false, false));
}
