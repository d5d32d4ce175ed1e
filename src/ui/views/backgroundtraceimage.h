// CBackgroundTraceImage: a raster picture (a scan, a photo, a drawing) that the design view shows
// under the design as a template to trace over, with its placement: offsets, magnification,
// rotation, transparency and a visible flag. Nothing of it is stored with the part.
//
// Units: offsets in screen pixels (the picture's own frame, y up), magnification in hundredths of
// the picture's natural size (100: one picture pixel is one screen pixel at zoom 1), rotation in
// degrees counter-clockwise, transparency as the hundredths of each pixel's opacity that remain
// (100 leaves the picture as loaded).
//
// Cost: rotation and transparency are applied once per change, into a display copy of the picture
// (GetImage); magnification and offsets cost nothing here, the view applies them when it draws.
// Without rotation (within 0.1 degree) and at transparency 100 there is no copy and GetImage
// answers the loaded picture itself. Pictures are held premultiplied, the form a painter draws
// fastest, so a pixel that is fully transparent stays so at any transparency.
//
// User-interface thread only.
#pragma once

#include <QImage>
#include <QString>

class CBackgroundTraceImage
{
  public:
    static constexpr double kMinMagnification = 1.0;
    static constexpr double kMaxMagnification = 100000.0;
    static constexpr int kMinTransparency = 1;
    static constexpr int kMaxTransparency = 100;
    // Magnifications and rotations that differ by no more than this count as unchanged.
    static constexpr double kChangeTolerance = 0.1;

    CBackgroundTraceImage() = default;

    // Reads the picture at path and resets every setting. A file that cannot be read leaves no
    // picture (also when one was loaded before) and an empty file name; false then.
    bool Load(const QString& path);
    // Offsets 0, magnification 100, rotation 0, transparency 100, visible.
    void ResetSettings();

    // The picture to draw: the display copy when rotation or transparency need one, else the
    // loaded picture; null without a picture.
    [[nodiscard]] const QImage& GetImage() const;
    // Pixels of the picture to draw; 0 without one.
    [[nodiscard]] int GetImageWidth() const { return GetImage().width(); }
    [[nodiscard]] int GetImageHeight() const { return GetImage().height(); }
    [[nodiscard]] const QString& GetFileName() const { return m_fileName; }
    [[nodiscard]] bool HasDisplayImage() const { return !m_displayImage.isNull(); }
    // Counts the changes of the picture to draw (loads and rebuilds of the display copy), so that
    // a drawer can tell when a copy it derived from GetImage is out of date.
    [[nodiscard]] unsigned GetImageGeneration() const { return m_generation; }

    [[nodiscard]] int GetX() const { return m_x; }
    [[nodiscard]] int GetY() const { return m_y; }
    [[nodiscard]] double GetMagnification() const { return m_magnification; }
    [[nodiscard]] double GetRotation() const { return m_rotation; }
    [[nodiscard]] int GetTransparency() const { return m_transparency; }

    // Stores both offsets; true when either changed.
    bool SetPosition(int x, int y);
    // Held to 1 to 100000 and stored; true when it changed by more than 0.1.
    bool SetMagnification(double magnification);
    // Folded into (-180, 180] by whole turns; true (and the display copy rebuilt) when it changed
    // by more than 0.1 degree, else nothing changes.
    bool SetRotation(double degrees);
    // Held to 1 to 100 and stored; true (and the display copy rebuilt) when it changed.
    bool SetTransparency(int transparency);
    // Showing needs a loaded picture.
    void SetVisible(bool visible);
    // Visible and loaded.
    [[nodiscard]] bool IsShown() const { return m_visible && !m_loadedImage.isNull(); }

  private:
    void RebuildDisplayImage();
    [[nodiscard]] QImage RotatedImage() const;

    QString m_fileName;
    QImage m_loadedImage;
    QImage m_displayImage;
    unsigned m_generation = 0;
    int m_x = 0;
    int m_y = 0;
    double m_magnification = 100.0;
    double m_rotation = 0.0;
    int m_transparency = kMaxTransparency;
    bool m_visible = true;
};
