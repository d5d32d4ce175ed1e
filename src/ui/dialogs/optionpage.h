// COptionPage: what the window's option pages share, whatever they edit (a cut's tool-path
// settings, a drill pattern, a tool's setup).
//
// Contract:
// - Every time a page is shown it calls Refresh first, so its enabled states and labels follow
//   what another page of the same sheet may have changed meanwhile. The base's Refresh does
//   nothing; a page with nothing to follow keeps it.
// - Numbers are typed in the user's locale (CNumberEdit); a field left without a number reads as
//   the fallback the page names, so an empty field never writes a stray value.
// User-interface thread only.
#pragma once

#include <QWidget>

class CNumberEdit;
class QLabel;

class COptionPage : public QWidget
{
    Q_OBJECT

  public:
    // Brings enabled states and labels up to date (done whenever the page is shown).
    virtual void Refresh() {}

  protected:
    explicit COptionPage(QWidget* parent = nullptr);

    void showEvent(QShowEvent* event) override;

    // The typed number, or fallback when the field holds none.
    [[nodiscard]] static double NumberOr(const CNumberEdit& field, double fallback);
    // "caption: value" with value in fixed notation, in the user's locale.
    [[nodiscard]] static QString LabelWithValue(const QString& caption, double value, int decimals);
    // Sets the label's text only when it differs, so an unchanged label is not laid out again.
    static void SetTextIfChanged(QLabel& label, const QString& text);
};
