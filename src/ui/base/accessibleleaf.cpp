/*
 * Turns a label into its spoken text in three ordered replacements.
 */
#include "ui/base/accessibleleaf.h"

QString WithoutMnemonic(QString text)
{
    // Parked first, or the removal would eat both: "A&&B" gives "A&B".
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    return text;
}
