#include "ui/editors/shownfontface.h"

#include "cuts/textfont.h"

#include <utility>

CShownFontFace::CShownFontFace(std::string face) : m_face(std::move(face))
{
    const std::string installed = FindInstalledFamily(m_face);
    m_shown = QString::fromStdString(installed.empty() ? m_face : installed);
}

std::string CShownFontFace::Choose(const QString& listed) const
{
    return listed == m_shown ? m_face : listed.toStdString();
}
