// CHyperlink: a link in a dialog — a text in link colours that, when clicked, opens its URL (the
// URL prefix followed by the URL, or by the text when the URL is empty) with the desktop's
// program for it (QDesktopServices) and then shows as visited. It keeps a link font of its own
// and an underlined copy; at its first paint it takes over the font of the window around it, so
// a font set before then only serves SizeToContent. Text is one line, left-aligned, vertically
// centred and cut with an ellipsis when too long.
//
// Keys: Space acts as Enter; a press does nothing, the release opens the link.
//
// Default click: while it is on, a mouse click only repaints the link and is passed on (Clicked)
// to the dialog, which then opens the link itself (OpenLink); a keyboard click only repaints.
// OpenLink opens the link whatever that switch says. A disabled link opens nothing. Every opening
// marks the link visited, also when the desktop could not open it (which is only traced).
#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QFont>
#include <QString>

class CHyperlink final : public QAbstractButton
{
    Q_OBJECT

  public:
    explicit CHyperlink(const QString& text, QWidget* parent = nullptr);

    void SetURL(const QString& url) { m_url = url; }
    void SetURLPrefix(const QString& prefix) { m_prefix = prefix; }
    [[nodiscard]] const QString& GetURLPrefix() const { return m_prefix; }
    // What a click opens: the prefix and the URL (or the text when the URL is empty).
    [[nodiscard]] QString GetTarget() const;
    void SetDefaultClickProcess(bool on) { m_defaultClick = on; }
    [[nodiscard]] bool IsVisited() const { return m_visited; }

    // The link font from a face name and a height in pixels.
    void SetLinkFont(const QString& face, int pixelHeight, bool italic, bool bold);
    // The link font from a face name and a size in points.
    void SetLinkPointFont(const QString& face, int points, bool italic, bool bold);
    [[nodiscard]] const QFont& GetLinkFont() const { return m_font; }

    // Fits the link to its text in the link font with 6 pixels on every side; with a centring
    // flag the link keeps its old centre in that direction, otherwise its top-left corner.
    QSize SizeToContent(bool verticalCentre, bool horizontalCentre);
    // Opens the link even while the default click is on; whether the desktop opened it.
    bool OpenLink();

    [[nodiscard]] QSize sizeHint() const override;

  signals:
    // A mouse click while the default click is on.
    void LinkClicked();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

  private:
    void OnMouseClick();
    // The click as the link itself handles it.
    bool ClickProcess();

    QString m_url;
    QString m_prefix;
    QFont m_font;
    QFont m_underlineFont;
    bool m_fontInitialised = false;
    bool m_useParentFont = true;
    bool m_defaultClick = false;
    bool m_visited = false;
    bool m_hover = false;
    QColor m_normalColour;
    QColor m_hoverColour;
    QColor m_visitedColour;
};
