/*
 * Offers a fixed list of looks and colours the whole application by replacing its palette. A
 * numeric id ties the parts together: it names an entry in the list of looks, finds the colour
 * scheme and is the value kept in the settings. Reading returns the stored id without comparing it
 * with the tables; applying it deals with an id that has no scheme and then stores it.
 */
#include "ui/mainframe/applicationlook.h"

#include <QApplication>
#include <QPalette>
#include <QSettings>
#include <QStyle>

#include <array>

namespace {

// A scheme: the window, base, button and highlight colours, and whether the text is light.
struct CScheme
{
    unsigned id;
    // The colours are written as alpha, red, green, blue: 0xffd4d0c8 is opaque with red d4, green
    // d0 and blue c8.
    QRgb window;
    QRgb base;
    QRgb button;
    QRgb highlight;
    bool dark;
};

// A new look needs an entry here and one with the same id in kSchemes; without the second it is
// shown in the default look's colours.
constexpr std::array kLooks{
    CApplicationLook{33006, "Classic", true},      CApplicationLook{33003, "Flat", true},
    CApplicationLook{33007, "System", true},       CApplicationLook{32998, "Classic Blue", false},
    CApplicationLook{33004, "Tabbed Light", true}, CApplicationLook{33005, "Tabbed Dark", true},
    CApplicationLook{33008, "Modern", true},       CApplicationLook{33001, "Blue", true},
    CApplicationLook{33000, "Black", true},        CApplicationLook{33002, "Silver", true},
    CApplicationLook{32999, "Aqua", true},
};

// The system look has no scheme: it keeps the style's own palette.
constexpr unsigned kSystemLook = 33007;
constexpr std::array kSchemes{
    CScheme{33006, 0xffd4d0c8, 0xffffffff, 0xffd4d0c8, 0xff0a246a, false},
    CScheme{33003, 0xfff0f0f0, 0xffffffff, 0xffe8e8e8, 0xff316ac5, false},
    CScheme{32998, 0xffc4daf6, 0xffffffff, 0xffdde9f8, 0xff316ac5, false},
    CScheme{33004, 0xffeeede5, 0xffffffff, 0xfff5f4ee, 0xff3d95ff, false},
    CScheme{33005, 0xff3c3c3c, 0xff252526, 0xff454545, 0xff007acc, true},
    CScheme{33008, 0xfff5f6f7, 0xffffffff, 0xffffffff, 0xff3399ff, false},
    CScheme{33001, 0xffd5e4f2, 0xffffffff, 0xffe3edf8, 0xff3d6ea8, false},
    CScheme{33000, 0xff535353, 0xff3a3a3a, 0xff5e5e5e, 0xff8aa9d6, true},
    CScheme{33002, 0xffdde1e6, 0xffffffff, 0xffeceef1, 0xff6a88b0, false},
    CScheme{32999, 0xffd3e3e8, 0xffffffff, 0xffe4eff3, 0xff4a8ca4, false},
};

// Returns a pointer into the constant table, or null for an id without a scheme, which the caller
// must tell apart: system look or unknown id.
const CScheme* FindScheme(unsigned id)
{
    for (const CScheme& scheme : kSchemes)
        if (scheme.id == id) return &scheme;
    return nullptr;
}

QPalette MakePalette(const CScheme& scheme)
{
    const QColor text = scheme.dark ? QColor(0xf0, 0xf0, 0xf0) : QColor(0x10, 0x10, 0x10);
    QPalette palette;
    palette.setColor(QPalette::Window, QColor::fromRgba(scheme.window));
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Base, QColor::fromRgba(scheme.base));
    // Alternate rows take the window colour, so they stand out against the base colour in schemes
    // where the two differ.
    palette.setColor(QPalette::AlternateBase, QColor::fromRgba(scheme.window));
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Button, QColor::fromRgba(scheme.button));
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::Highlight, QColor::fromRgba(scheme.highlight));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::ToolTipBase, QColor::fromRgba(scheme.base));
    palette.setColor(QPalette::ToolTipText, text);
    return palette;
}

}  // namespace

std::span<const CApplicationLook> GetApplicationLooks()
{
    return kLooks;
}

// A missing entry or one that is not a number gives the default look.
unsigned ReadApplicationLook(const QSettings& settings)
{
    bool ok = false;
    const unsigned id = settings.value(APPLICATION_LOOK::kSettingsKey).toUInt(&ok);
    return ok ? id : APPLICATION_LOOK::kDefault;
}

void ApplyApplicationLook(unsigned id, QSettings& settings)
{
    const CScheme* scheme = FindScheme(id);
    // Id 33005 finds its dark scheme. Id 33007 finds none and stays null, which selects the
    // style's own palette below. Any other id without a scheme falls back to the default look's
    // colours.
    if (scheme == nullptr && id != kSystemLook) scheme = FindScheme(APPLICATION_LOOK::kDefault);
    QApplication::setPalette(scheme != nullptr ? MakePalette(*scheme)
                                               : QApplication::style()->standardPalette());
    // Stores the id and not the scheme it led to, so the system look, which has no scheme, is
    // remembered too.
    settings.setValue(APPLICATION_LOOK::kSettingsKey, id);
}
