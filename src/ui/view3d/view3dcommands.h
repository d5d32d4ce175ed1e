// The command ids of the 3D view's ribbon categories ("3D Display" and "ToolPath"), and what a
// command's element shows: enabled, checked, visible.
#pragma once

namespace VIEW3D_COMMAND {
inline constexpr int kAnimate = 32772;
inline constexpr int kRenderOptions = 32776;
inline constexpr int kRenderStart = 32779;
inline constexpr int kRenderStop = 32780;
inline constexpr int kAllCuts = 32781;
inline constexpr int kSelectedCuts = 32782;
inline constexpr int kWireframe = 32783;
inline constexpr int kPan = 32877;
inline constexpr int kReCenter = 32878;
inline constexpr int kRotate = 32904;
inline constexpr int kResetRotation = 32905;
inline constexpr int kZoom = 33014;
inline constexpr int kTexture = 33026;
inline constexpr int kTransparency = 33027;
inline constexpr int kBackgroundColor = 33028;
inline constexpr int kRapidColor = 33030;
inline constexpr int kToolPathColor = 33031;
inline constexpr int kSymbolSize = 33032;
inline constexpr int kSymbolFrequency = 33033;
inline constexpr int kShowToolPaths = 33034;
inline constexpr int kShowRapids = 33035;
inline constexpr int kShowDirection = 33038;
inline constexpr int kHighQuality = 33054;
inline constexpr int kLowQuality = 33055;
inline constexpr int kPreviewOff = 33056;

// Every command the view answers, in the order of the ribbon.
inline constexpr int kAll[] = {
    kZoom,           kRotate,     kResetRotation,   kPan,           kReCenter,    kAllCuts,
    kSelectedCuts,   kTexture,    kBackgroundColor, kTransparency,  kHighQuality, kLowQuality,
    kPreviewOff,     kWireframe,  kAnimate,         kRenderStart,   kRenderStop,  kRenderOptions,
    kShowToolPaths,  kShowRapids, kShowDirection,   kToolPathColor, kRapidColor,  kSymbolSize,
    kSymbolFrequency};
}  // namespace VIEW3D_COMMAND

// What a command's ribbon element shows.
struct C3DViewCommandState
{
    bool enabled = false;
    bool checked = false;
    bool visible = true;

    [[nodiscard]] bool operator==(const C3DViewCommandState&) const = default;
};
