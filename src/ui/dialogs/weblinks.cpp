#include "ui/dialogs/weblinks.h"

#include "ui/base/productinfo.h"
#include "ui/base/uistrings.h"
#include "ui/dialogs/hyperlink.h"

namespace {

// The link font the help dialogs ask for, in points.
constexpr int kLinkPoints = 12;

}  // namespace

QString VersionLine()
{
    return UiString(UI_STRING::kVersion) + QLatin1Char(' ') + GetProductVersion();
}

void FitLink(CHyperlink& link)
{
    link.SetLinkPointFont(QStringLiteral("Helvetica"), kLinkPoints, false, false);
    link.setFixedSize(link.SizeToContent(false, false));
}
