/*
 * Fetches texts by number as UTF-8 and converts them to QString, reshaping file filters into Qt's
 * form, where spaces separate the patterns in parentheses.
 */
#include "ui/base/uistrings.h"

#include "core/stringtable.h"

QString UiString(unsigned id)
{
    return QString::fromStdString(GetResourceString(id));
}

QString UiFileFilter(unsigned id)
{
    return FileFilterOf(GetResourceString(id));
}

QString FileFilterOf(const std::string& filter)
{
    const QString text = QString::fromStdString(filter);
    const qsizetype bar = text.indexOf(QLatin1Char('|'));
    if (bar < 0) return text;
    QString name = text.left(bar);
    QString patterns = text.mid(bar + 1);
    patterns.replace(QStringLiteral("*.*"), QStringLiteral("*"));
    const qsizetype open = name.lastIndexOf(QLatin1Char('('));
    // Cutting at the last parenthesis keeps earlier ones: "Parts (old) (*.a;*.b)|*.a;*.b" gives
    // "Parts (old) (*.a *.b)".
    if (open >= 0) name.truncate(open);
    return name.trimmed() + QStringLiteral(" (") +
           patterns.replace(QLatin1Char(';'), QLatin1Char(' ')) + QLatin1Char(')');
}
