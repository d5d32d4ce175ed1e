// The camera of the 3D view: the view transform the user steers (yaw, pitch, pan, zoom) and the
// matrices that take the stock mesh and the tool-path lines from drawing units to the screen.
//
// Contract:
// - Drawing units: a length in the part's unit times 2 / max(width, height), so the longer side
//   of the part spans -1..1; x to the right, y up, z the depth (positive into the stock).
// - The eye sits in front of the stock top (at negative z) and looks along +z with +y up, so x
//   points right and y up on the screen and greater z lies farther away (a left-handed frame).
// - The projection is orthographic: before the world scale one drawing unit is one pixel.
// - World transform: rotate (pitch about x, then yaw about y, angles in degrees), shift by the
//   pan, then scale by zoom × fit scale (never below 0.01). A positive yaw brings +x toward the
//   eye.
// - Matrices act on column vectors and are stored column by column, as OpenGL reads them; the
//   view-projection matrix ends in OpenGL's clip space (depth -1 nearest, 1 farthest).
// - Plain values; no thread ties.
#pragma once

#include <array>

// The user's view of the part; the defaults are the view at start.
struct C3DViewTransform
{
    float yaw = 0.0f;    // degrees, kept within -90..90
    float pitch = 0.0f;  // degrees, kept within -90..90
    float panX = 0.0f;   // drawing units
    float panY = 0.0f;
    float zoom = 1.0f;  // never below MIN_ZOOM
    float fitScale = 1.0f;

    static constexpr float MIN_ZOOM = 0.1f;
    static constexpr float MAX_ANGLE = 90.0f;

    // The navigation gestures, in pixels of the mouse's movement (dy positive downwards).
    // Rotate: yaw -= dx / 2 and pitch -= dy / 2 in integer division, both kept within ±90.
    void Rotate(int dx, int dy);
    // Pan: the part follows the mouse; clientSize is the client side that fits the part.
    void Pan(int dx, int dy, int clientSize);
    // Zoom by a drag: moving down shrinks by 3 %, moving up grows by 3 %.
    void ZoomByDrag(int dy);
    // Zoom by the wheel: a negative delta shrinks by 3 %, a positive one grows by 3 %.
    void ZoomByWheel(int delta);
    void ReCenter() { panX = panY = 0.0f; }
    void ResetRotation() { yaw = pitch = 0.0f; }
};

// A 4 × 4 matrix for column vectors, stored column by column.
struct CMatrix4F
{
    std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    [[nodiscard]] float At(int row, int column) const { return m[column * 4 + row]; }
    float& At(int row, int column) { return m[column * 4 + row]; }
    [[nodiscard]] CMatrix4F operator*(const CMatrix4F& right) const;
    // The point (x, y, z, 1) transformed, divided by its w.
    [[nodiscard]] std::array<float, 3> TransformPoint(const std::array<float, 3>& p) const;
};

// The world matrix of the transform (see the contract).
[[nodiscard]] CMatrix4F Get3DViewWorldMatrix(const C3DViewTransform& transform);
// The eye and orthographic projection for a viewport of width × height pixels (each raised to
// at least 5), from world coordinates to clip space.
[[nodiscard]] CMatrix4F Get3DViewProjectionMatrix(int width, int height);
// The fit scale that makes a part of partWidth × partHeight fill 98 % of the viewport's limiting
// half side (the viewport's sides halved in integer division).
[[nodiscard]] float Get3DViewFitScale(double partWidth, double partHeight, int width, int height);
