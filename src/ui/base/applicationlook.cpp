#include "ui/base/applicationlook.h"

#include "ui/base/commandids.h"

#include <QApplication>
#include <QPalette>
#include <QSettings>
#include <QStyle>

#include <array>
#include <cmath>

namespace {

// A scheme: the window, base, button and highlight colours, and whether the text is light.
struct CScheme
{
    unsigned id;
    QRgb window;
    QRgb base;
    QRgb button;
    QRgb highlight;
    bool dark;
};

// Names: "Classic", "Flat", "System", "Classic Blue", "Tabbed Light", "Tabbed Dark", "Modern",
// "Blue", "Black", "Silver" and "Aqua".
constexpr std::array kLooks{
    CApplicationLook{RIBBON_COMMAND::kLookClassic, 1449, true},
    CApplicationLook{RIBBON_COMMAND::kLookFlat, 1450, true},
    CApplicationLook{RIBBON_COMMAND::kLookSystem, 1451, true},
    CApplicationLook{RIBBON_COMMAND::kLookClassicBlue, 1452, false},
    CApplicationLook{RIBBON_COMMAND::kLookTabbedLight, 1453, true},
    CApplicationLook{RIBBON_COMMAND::kLookTabbedDark, 1454, true},
    CApplicationLook{RIBBON_COMMAND::kLookModern, 1455, true},
    CApplicationLook{RIBBON_COMMAND::kLookBlue, 1456, true},
    CApplicationLook{RIBBON_COMMAND::kLookBlack, 1457, true},
    CApplicationLook{RIBBON_COMMAND::kLookSilver, 1458, true},
    CApplicationLook{RIBBON_COMMAND::kLookAqua, 1459, true},
};

// The system look has no scheme: it keeps the style's own palette.
constexpr std::array kSchemes{
    CScheme{RIBBON_COMMAND::kLookClassic, 0xffd4d0c8, 0xffffffff, 0xffd4d0c8, 0xff0a246a, false},
    CScheme{RIBBON_COMMAND::kLookFlat, 0xfff0f0f0, 0xffffffff, 0xffe8e8e8, 0xff316ac5, false},
    CScheme{RIBBON_COMMAND::kLookClassicBlue, 0xffc4daf6, 0xffffffff, 0xffdde9f8, 0xff316ac5,
            false},
    CScheme{RIBBON_COMMAND::kLookTabbedLight, 0xffeeede5, 0xffffffff, 0xfff5f4ee, 0xff3d95ff,
            false},
    CScheme{RIBBON_COMMAND::kLookTabbedDark, 0xff3c3c3c, 0xff252526, 0xff454545, 0xff007acc, true},
    CScheme{RIBBON_COMMAND::kLookModern, 0xfff5f6f7, 0xffffffff, 0xffffffff, 0xff3399ff, false},
    CScheme{RIBBON_COMMAND::kLookBlue, 0xffd5e4f2, 0xffffffff, 0xffe3edf8, 0xff3d6ea8, false},
    CScheme{RIBBON_COMMAND::kLookBlack, 0xff535353, 0xff3a3a3a, 0xff5e5e5e, 0xff8aa9d6, true},
    CScheme{RIBBON_COMMAND::kLookSilver, 0xffdde1e6, 0xffffffff, 0xffeceef1, 0xff6a88b0, false},
    CScheme{RIBBON_COMMAND::kLookAqua, 0xffd3e3e8, 0xffffffff, 0xffe4eff3, 0xff4a8ca4, false},
};

const CScheme* FindScheme(unsigned id)
{
    for (const CScheme& scheme : kSchemes)
        if (scheme.id == id) return &scheme;
    return nullptr;
}

// How much of the text colour a disabled text keeps; the rest is its background's. Low enough
// that a disabled command reads as one at a glance, high enough to stay legible.
constexpr double kDisabledTextShare = 0.4;

QColor Blend(const QColor& text, const QColor& background, double textShare)
{
    const auto channel = [textShare](int a, int b) {
        return static_cast<int>(std::lround(a * textShare + b * (1.0 - textShare)));
    };
    return {channel(text.red(), background.red()), channel(text.green(), background.green()),
            channel(text.blue(), background.blue())};
}

QPalette MakePalette(const CScheme& scheme)
{
    const QColor text = scheme.dark ? QColor(0xf0, 0xf0, 0xf0) : QColor(0x10, 0x10, 0x10);
    // setColor(role, colour) sets every colour group, the disabled one included: the disabled
    // colours are set after it, or a disabled command would look like an enabled one.
    QPalette palette;
    palette.setColor(QPalette::Window, QColor::fromRgba(scheme.window));
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Base, QColor::fromRgba(scheme.base));
    palette.setColor(QPalette::AlternateBase, QColor::fromRgba(scheme.window));
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Button, QColor::fromRgba(scheme.button));
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::Highlight, QColor::fromRgba(scheme.highlight));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::ToolTipBase, QColor::fromRgba(scheme.base));
    palette.setColor(QPalette::ToolTipText, text);
    const QColor window = QColor::fromRgba(scheme.window);
    const QColor base = QColor::fromRgba(scheme.base);
    const QColor button = QColor::fromRgba(scheme.button);
    palette.setColor(QPalette::Disabled, QPalette::WindowText,
                     Blend(text, window, kDisabledTextShare));
    palette.setColor(QPalette::Disabled, QPalette::Text, Blend(text, base, kDisabledTextShare));
    palette.setColor(QPalette::Disabled, QPalette::ButtonText,
                     Blend(text, button, kDisabledTextShare));
    // Some styles etch disabled text with the light colour; an etching in the background's own
    // colour keeps the text flat.
    palette.setColor(QPalette::Disabled, QPalette::Light, button);
    palette.setColor(QPalette::Disabled, QPalette::HighlightedText,
                     Blend(Qt::white, QColor::fromRgba(scheme.highlight), kDisabledTextShare));
    return palette;
}

}  // namespace

std::span<const CApplicationLook> GetApplicationLooks()
{
    return kLooks;
}

unsigned ReadApplicationLook(const QSettings& settings)
{
    bool ok = false;
    const unsigned id = settings.value(APPLICATION_LOOK::kSettingsKey).toUInt(&ok);
    return ok ? id : APPLICATION_LOOK::kDefault;
}

void ApplyApplicationLook(unsigned id, QSettings& settings)
{
    const CScheme* scheme = FindScheme(id);
    if (scheme == nullptr && id != RIBBON_COMMAND::kLookSystem)
        scheme = FindScheme(APPLICATION_LOOK::kDefault);
    QApplication::setPalette(scheme != nullptr ? MakePalette(*scheme)
                                               : QApplication::style()->standardPalette());
    // A look that is stored already is not stored again: every write of the settings waits for
    // the disk, and the window applies the stored look as it comes up.
    bool stored = false;
    if (settings.value(APPLICATION_LOOK::kSettingsKey).toUInt(&stored) != id || !stored)
        settings.setValue(APPLICATION_LOOK::kSettingsKey, id);
}
