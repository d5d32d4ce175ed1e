// CTextFont: one installed font face at one pixel size, as text cuts lay it out — unhinted glyph
// outlines, integer pixel metrics and kerning pairs — found through fontconfig and read through
// FreeType. IsFontFamilyInstalled answers whether a face name names an installed family.
//
// Contract:
// - Pixel units, y up, relative to the pen on the baseline. The em of a face opened for a point
//   size is points × PIXELS_PER_INCH / 72 pixels, rounded.
// - Glyph contours are closed (the last segment ends where the first starts, a gap wider than
//   CLOSE_GAP_PIXELS closed by a line), at least two segments long, made of straight lines and
//   cubic Bezier segments (quadratic curves raised to cubics by the 2/3 rule), and run the same
//   way for every font format: outer loops counter-clockwise and holes clockwise, whatever
//   convention the font's own data follows. Neighbouring segments meet in exactly one point;
//   where two curves meet with handles within 60 degrees of a straight line the joint is made
//   tangent-continuous and both smooth flags are set.
// - Metrics are whole pixels: the advance is the rounded advance width, the black box is the
//   outline's control box widened to whole pixels, the origin x its left edge. Kerning comes
//   from the font's kerning table rounded to whole pixels; fonts without one kern nothing.
// - A face name is matched by fontconfig: a family that is not installed gives the face that
//   fontconfig puts in its place (a metric-compatible face when one is configured, else the
//   default sans-serif face). Bold and italic pick the styled face; when the family has none,
//   fontconfig's synthetic emboldening and slant are applied to the outlines.
// - Open returns a shared, immutable-looking face: glyph outlines are read once per face and
//   size and kept in the face (a cache guarded by the face's own lock), so one face may be used
//   by several threads at once. Faces stay cached while held and for a few further sizes.
#pragma once

#include "geometry/primative2d.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CTextFont
{
  public:
    // The screen resolution layouts assume, so a size in points gives the same pixels anywhere.
    static constexpr int PIXELS_PER_INCH = 96;
    // A contour whose end lies farther than this from its start gets a closing line; nearer
    // ends are joined at their midpoint.
    static constexpr double CLOSE_GAP_PIXELS = 0.05;

    // One closed contour: CDLine2D and CDCubicSpline segments end to end. Shared by every
    // layout of the glyph, so never changed: layouts clone the segments they place.
    using CContour = std::vector<std::shared_ptr<const CDPath2D>>;

    struct CGlyph
    {
        // False when the font could not give the glyph at all (it is then skipped).
        bool loaded = false;
        std::vector<CContour> contours;
        int advance = 0;    // pen advance in whole pixels
        int originX = 0;    // left edge of the black box relative to the pen
        int blackBoxX = 0;  // black-box width
        int blackBoxY = 0;  // black-box height
        // The exact extent of the contours (not of their control points); zeros without any.
        double left = 0.0;
        double bottom = 0.0;
        double right = 0.0;
        double top = 0.0;
        // How many segments of each kind the contours hold, so a layout can size its storage.
        std::size_t curveCount = 0;
        std::size_t lineCount = 0;
    };

    CTextFont(const CTextFont&) = delete;
    CTextFont& operator=(const CTextFont&) = delete;
    ~CTextFont();

    // The face fontconfig gives for face, bold and italic at points (at least 1); null when
    // fontconfig has no font at all or FreeType cannot open the file.
    [[nodiscard]] static std::shared_ptr<CTextFont> Open(const std::string& face, bool bold,
                                                         bool italic, int points);

    // The glyph of a character, read on first use.
    [[nodiscard]] const CGlyph& GetGlyph(char32_t character) const;
    // The kerning between two characters in whole pixels (negative: closer); pairs are looked up
    // once per face and size.
    [[nodiscard]] int GetKerning(char32_t left, char32_t right) const;
    [[nodiscard]] int GetEmPixels() const { return m_emPixels; }
    // The family of the face actually opened, and its file.
    [[nodiscard]] const std::string& GetFamily() const { return m_family; }
    [[nodiscard]] const std::string& GetFile() const { return m_file; }

  private:
    struct CImpl;
    CTextFont(std::unique_ptr<CImpl> impl, std::string family, std::string file, int emPixels);

    std::unique_ptr<CImpl> m_impl;
    std::string m_family;
    std::string m_file;
    int m_emPixels = 0;
};

// The installed family fontconfig lays face in when it stands for face: face itself where it is
// installed (as the system spells it), or the metric-compatible face the configuration names for
// it ("Liberation Sans" for "Arial"), case and blanks ignored. Empty when fontconfig only reaches
// a family through the default sans-serif substitution: the face is then missing.
[[nodiscard]] std::string FindInstalledFamily(const std::string& face);
// Whether FindInstalledFamily finds a family for face.
[[nodiscard]] bool IsFontFamilyInstalled(const std::string& face);
