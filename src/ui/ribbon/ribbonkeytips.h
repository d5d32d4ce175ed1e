// Key tips: the letters that reach the ribbon from the keyboard.
//
// Pressing and releasing Alt on its own shows the tips of the first level: the application
// button ("F"), the quick access bar (1, 2, 3 ...) and every shown category tab. A tab's tip is
// the first letter of its name that no other tip of the level uses (a digit when none is left),
// since the ribbon layout gives tabs none. Typing a tab's tip activates the category, shows the
// tips its elements carry ("V" Paste, "X" Cut, "C" Copy) and puts the keyboard focus on the
// page's first control, so that Tab and Space reach the elements without a tip of their own.
// Typing the application button's tip (or Alt+F) opens the application menu with the tips of
// its entries: a split entry sends its command on its own tip and opens its list on the tip of
// its arrow (Print: "P", and "W" for its list). A button that opens a drop-down opens it with the
// tips of its entries.
//
// Tips may be several letters long: each letter typed narrows the shown tips to those it begins;
// the tip typed whole acts, and letters are matched without regard to case. Escape goes back
// one level (or ends the mode at the first); a click, Alt again, another window or a key that is
// no letter or digit ends it. Inside a menu, a letter that begins no tip is left to the menu, so
// that the entries' own mnemonics still work.
//
// CKeyTipMatcher holds the typing rule alone, so that a test can drive it without windows;
// CRibbonKeyTips watches the ribbon's window and draws the tips as small labels over their
// controls. Commands are sent as the elements send them, after the key press returns.
#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QStringList>

#include <functional>
#include <vector>

class CRibbonBar;
class QKeyEvent;
class QLabel;
class QMenu;
class QWidget;

class CKeyTipMatcher
{
  public:
    enum class EResult
    {
        NoMatch,   // the letter begins no tip; nothing changed
        Narrowed,  // the letters typed so far begin one tip or more, none typed whole
        Complete,  // a tip was typed whole (GetCompleted)
    };

    CKeyTipMatcher() = default;
    explicit CKeyTipMatcher(QStringList tips);

    EResult Type(QChar letter);
    // The index of the tip typed whole; -1 before that.
    [[nodiscard]] int GetCompleted() const { return m_completed; }
    // Whether tip index still begins with the letters typed.
    [[nodiscard]] bool IsCandidate(int index) const;

  private:
    QStringList m_tips;
    QString m_typed;
    int m_completed = -1;
};

// Tips for names that carry none: each name, in order, takes the first letter of it that is no
// tip of taken nor of an earlier name (lower case), else the first digit 1 to 9 left free; a name
// for which nothing is left gets an empty tip.
[[nodiscard]] QStringList AssignKeyTips(const QStringList& names, const QStringList& taken);

class CRibbonKeyTips final : public QObject
{
    Q_OBJECT

  public:
    explicit CRibbonKeyTips(CRibbonBar& ribbon);
    ~CRibbonKeyTips() override;
    CRibbonKeyTips(const CRibbonKeyTips&) = delete;
    CRibbonKeyTips& operator=(const CRibbonKeyTips&) = delete;

    // The first level, as the Alt key shows it.
    void ShowFirstLevel();
    // The tips of the entries of a menu the caller has just opened.
    void ShowMenuLevel(QMenu* menu);
    void End();

    // Whether the keys go to the tips (a page without tips of its own counts).
    [[nodiscard]] bool IsActive() const { return m_active; }
    // The tips shown now, in upper case, in the order of the level.
    [[nodiscard]] QStringList GetShownTips() const;
    // The tip shown on anchor (on its area, when one is given), in upper case; empty: none.
    [[nodiscard]] QString GetTipOf(const QWidget* anchor, const QRect& area = {}) const;
    [[nodiscard]] QString GetTipOfTab(int tab) const;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    struct CTip
    {
        QString keys;
        QPointer<QWidget> anchor;  // what the tip stands on (a menu for menu entries)
        QRect area;                // in the anchor's coordinates
        std::function<void()> act;
    };
    enum class ELevel
    {
        First,
        Page,
        Menu,
    };

    void Show(ELevel level, std::vector<CTip> tips, QMenu* menu = nullptr);
    void ShowPageLevel();
    void OpenDropDown(QMenu* menu, QWidget* below);
    void ClearLabels();
    void UpdateLabels();
    [[nodiscard]] bool IsOurs(QObject* watched) const;
    // A key while the tips are shown; true when it was used.
    bool OnKey(QKeyEvent& key);

    CRibbonBar& m_ribbon;
    ELevel m_level = ELevel::First;
    std::vector<CTip> m_tips;
    std::vector<QLabel*> m_labels;
    CKeyTipMatcher m_matcher;
    QPointer<QMenu> m_menu;
    bool m_active = false;
    // Alt went down with no other key: its release shows the first level.
    bool m_altAlone = false;
};
