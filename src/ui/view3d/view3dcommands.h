// The command ids of the 3D view's ribbon categories ("3D Display" and "ToolPath"), and what a
// command's element shows: enabled, checked, visible.
#pragma once

#include "ui/base/commandids.h"

namespace VIEW3D_COMMAND {

// Every command the view answers, in the order of the ribbon.
inline constexpr int kAll[] = {RIBBON_COMMAND::kZoom,
                               RIBBON_COMMAND::k3DRotate,
                               RIBBON_COMMAND::k3DResetRotation,
                               RIBBON_COMMAND::kPan,
                               RIBBON_COMMAND::kReCenter,
                               RIBBON_COMMAND::k3DAllCuts,
                               RIBBON_COMMAND::k3DSelectedCuts,
                               RIBBON_COMMAND::k3DTexture,
                               RIBBON_COMMAND::k3DBackgroundColor,
                               RIBBON_COMMAND::k3DTransparency,
                               RIBBON_COMMAND::k3DHighQuality,
                               RIBBON_COMMAND::k3DLowQuality,
                               RIBBON_COMMAND::k3DPreviewOff,
                               RIBBON_COMMAND::k3DWireframe,
                               RIBBON_COMMAND::k3DAnimate,
                               RIBBON_COMMAND::k3DRenderStart,
                               RIBBON_COMMAND::k3DRenderStop,
                               RIBBON_COMMAND::k3DRenderOptions,
                               RIBBON_COMMAND::k3DShowToolPaths,
                               RIBBON_COMMAND::k3DShowRapids,
                               RIBBON_COMMAND::k3DShowDirection,
                               RIBBON_COMMAND::k3DToolPathColor,
                               RIBBON_COMMAND::k3DRapidColor,
                               RIBBON_COMMAND::k3DSymbolSize,
                               RIBBON_COMMAND::k3DSymbolFrequency};
}  // namespace VIEW3D_COMMAND

// What a command's ribbon element shows.
struct C3DViewCommandState
{
    bool enabled = false;
    bool checked = false;
    bool visible = true;

    [[nodiscard]] bool operator==(const C3DViewCommandState&) const = default;
};
