/*
 * Name, version and folder are macros fixed at compile time; the legal notice is looked up in the
 * string table on each call.
 */
#include "ui/base/productinfo.h"

#include "ui/base/uistrings.h"

QString GetProductName()
{
    return QStringLiteral(MIRVEX_PRODUCT_NAME);
}

QString GetProductVersion()
{
    return QStringLiteral(MIRVEX_PRODUCT_VERSION);
}

QString GetLegalCopyright()
{
    return UiString(UI_STRING::kLegalNotice);
}

std::filesystem::path GetInstalledFolder()
{
    return MIRVEX_RESOURCE_DIR;
}
