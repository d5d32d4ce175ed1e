// CShownFontFace: the face the text editor's font lists show for a text's face, and the face a
// choice in a list gives the text. The lists name installed families only, so a face that is not
// installed but that fontconfig lays in a metric-compatible installed face ("Arial" in
// "Liberation Sans" on a system without Arial) is shown as that face, the one the text is really
// drawn in. Choosing the shown face keeps the text's own face, so a list that is only opened and
// closed, or a dialog confirmed unchanged, changes nothing and the file keeps the face it named.
// A face that no installed family stands for is shown as it is named.
#pragma once

#include <QString>

#include <string>

class CShownFontFace
{
  public:
    // Asks fontconfig once, for face.
    explicit CShownFontFace(std::string face);

    [[nodiscard]] const std::string& GetFace() const { return m_face; }
    [[nodiscard]] const QString& GetShown() const { return m_shown; }
    // The face a text takes when listed is chosen: its own face for the shown one, else listed.
    [[nodiscard]] std::string Choose(const QString& listed) const;

  private:
    std::string m_face;
    QString m_shown;
};
