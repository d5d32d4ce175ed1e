// CTextCut: a cut whose geometry is the outline of a string written in an installed font. The
// letters are laid on a straight horizontal line, stacked in a vertical column, or along the
// outline of another cut of the document (the path cut), at an offset from it, shifted along it
// and optionally walking it backwards. Beside it: CTextCut::CFontInfo (face, bold, italic) and
// CTextCut::CPathInfo (everything about the path cut).
//
// Contract:
// - Lengths in the part's length unit, y up; angles in radians, counter-clockwise. The em of the
//   font is Sizing points at CTextFont::PIXELS_PER_INCH, and a pixel is 0.01 inch, converted
//   into the part's unit: a 72-point text is 0.96 inch high in an inch part and 24.384 mm in a
//   millimetre part. Spacing, PathOffset and PathStartShift are plain lengths in the part's unit.
// - The text is read as UTF-8; each code point is one character of the layout.
// - Layout (BuildGlyphOutlines, textcutlayout.cpp): glyphs come from CTextFont, so outer loops
//   run counter-clockwise and holes clockwise for every font format. The layout runs afresh for
//   each outline rebuild, representation, offset and conversion; the glyph outlines themselves
//   are cached per face and size by CTextFont.
// - The path cut is observed through a weak pointer and counts only while the active document (the
//   application services of the calling thread: the open document, the document being read, a
//   worker's snapshot) reports it as registered (GetPathCut); otherwise the text is laid
//   horizontally at Origin. No document is remembered, so a text moved into another document or a
//   snapshot follows its path there (copies are re-pointed at the copied path, RemapReferences). A
//   text following a live path cut is one of its dependents, so a change of the path re-lays the
//   text. A path that leads back to the text itself (a text along a text along the first) is
//   refused by SetPathCut. Every other way a text comes to follow a path (a copy, a clone, its
//   arrival in a container, a read, the copies of a snapshot) joins through one step that
//   either holds or drops the link: a text never names a path that does not list it.
// - A path the text cannot keep is dropped, never changed in silence: read from a file or the
//   clipboard (an id no cut of the data has, the text's own id, or no id for a text laid along
//   a path), the read's problems name the text and the id; anywhere else the user is told the
//   same through the application services. The text keeps its other settings and is laid
//   horizontally, and is saved so.
// - Setters answer true only when the value changed (doubles within their tolerance count as
//   unchanged) and then invalidate the outline; Sizing is kept within 1..MAX_SIZING. Spacing,
//   PathOffset and PathStartShift refuse a value that is not a finite number (false, unchanged):
//   the file could not hold it.
// - A file names only cuts it holds: a text whose path cut the file will not hold (one that left
//   the document, or one with nothing defined to write) is written as a horizontal text without
//   a path, which is what reading the file gives back.
// - Files are not trusted: Sizing and CurveType out of range are replaced with a warning, and a
//   face that is not installed keeps its name (fontconfig lays it in a replacement face) with a
//   warning.
// Cuts belong to the user-interface thread; the layout itself keeps no state but the two handle
// points.
#pragma once

#include "core/result.h"
#include "cuts/basecut.h"
#include "cuts/primativecut.h"
#include "geometry/point2d.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CCutLookup;
class CDPath2D;
class CDPointSequence;

class CTextCut : public CBaseCut, public CRotatableCut
{
  public:
    static constexpr const char* CLASS_NAME = "CTextCut";
    static constexpr const char* DATA_TAG = "CTextCutData";
    // The face of a new text; fontconfig lays it in a metric-compatible face where it is not
    // installed itself.
    static constexpr const char* DEFAULT_FACE = "Arial";
    static constexpr int DEFAULT_SIZING = 72;
    // Sizes in points; beyond the largest an em would span several metres of part.
    static constexpr int MIN_SIZING = 1;
    static constexpr int MAX_SIZING = 7200;
    // Setter tolerances in model units.
    static constexpr double SPACING_TOLERANCE = 0.001;
    static constexpr double PATH_OFFSET_TOLERANCE = 0.001;
    static constexpr double PATH_START_SHIFT_TOLERANCE = 0.003;
    // Spacing and Rotation at most this large (in magnitude) are not applied.
    static constexpr double IGNORED_SPACING = 0.001;
    static constexpr double IGNORED_ROTATION = 0.001;
    // Glyph pixels to inches.
    static constexpr double PIXEL_SCALE = static_cast<double>(0.01F);

    enum CURVATURE_TYPE : int
    {
        CURVATURE_HORIZONTAL = 0,
        CURVATURE_VERTICAL = 1,
        CURVATURE_PATH = 2,
    };

    class CFontInfo
    {
      public:
        static constexpr const char* DATA_TAG = "CFontInfo";

        // An empty face, not italic, not bold.
        CFontInfo() = default;
        CFontInfo(std::string face, bool italic, bool bold)
            : Face(std::move(face)),
              Italic(italic),
              Bold(bold)
        {}

        [[nodiscard]] bool operator==(const CFontInfo&) const = default;

        // Reads "CFontInfo" among the current element's children ("Font", "Italic", "Bold" in
        // any order); a missing element or key is an error without a message and keeps the
        // field. When everything was read and the face is not installed, the warning "Font
        // <face> was not found on your computer." followed by the explanation that another
        // font stands in (string 1009); the face name is kept.
        CResultWMessages ReadXML(CXmlMarkup& markup);
        // Adds "CFontInfo" (Version 1) with "Font", "Italic" and "Bold" after the current
        // element.
        CResultWMessages WriteXML(CXmlMarkup& markup) const;

        std::string Face;
        bool Italic = false;
        bool Bold = false;
    };

    class CPathInfo
    {
      public:
        bool PathReverse = false;
        double PathOffset = 0.0;
        double PathStartShift = 0.0;
        CWeakPointerWContainer PathCut;
    };

    // One laid letter: the pen position on the baseline when it was laid, and its black box.
    class CGlyphInfo
    {
      public:
        CDPoint2D Position;
        double Width = 0.0;
        double Height = 0.0;
    };

    // Segments end to end form a closed contour; contours form a letter.
    using CContour = std::vector<std::shared_ptr<CDPath2D>>;
    using CLetter = std::vector<CContour>;

    // What one layout makes: the letters (characters with at least one contour) in text order,
    // one CGlyphInfo per letter, and for each character without contours that follows a letter
    // the index of the last letter before it.
    class CLayout
    {
      public:
        std::vector<CLetter> Letters;
        std::vector<CGlyphInfo> Positions;
        std::vector<int> Spaces;
    };

    // --- life ---------------------------------------------------------------------------------
    // The defaults: "Type Text Here" in DEFAULT_FACE at 72 points, horizontal, filled, named
    // "Text".
    CTextCut();
    // Defaults, then Copy(other).
    CTextCut(const CTextCut& other);
    CTextCut& operator=(const CTextCut&) = delete;
    ~CTextCut() override;

    // --- the cut interface --------------------------------------------------------------------
    [[nodiscard]] const char* GetClassName() const override { return CLASS_NAME; }
    // "Text".
    [[nodiscard]] std::string GetDefaultName() const override;
    // The name; with decorated and an undefined cut, followed by " (Empty)".
    [[nodiscard]] std::string GetName(bool decorated) const override;
    // Text and face both non-empty.
    [[nodiscard]] bool IsDefined() const override;
    [[nodiscard]] bool CanBeFilled() const override { return true; }
    // On the line, inside and outside.
    [[nodiscard]] int GetAllowedLocationTypes() const override;
    // None while the text follows a path cut of its document (the path places it); otherwise
    // moving and rotating.
    [[nodiscard]] int GetCapabilities() const override;
    [[nodiscard]] double GetRotation() const override { return m_rotation; }

    // Copies another text cut's settings, hands the dependency over to its path cut, then the
    // base part. Another kind is a programming error: only the base part is copied.
    void Copy(const CBaseCut& source) override;
    [[nodiscard]] std::unique_ptr<CBaseCut> Clone() const override;

    // --- geometry out (textcutgeometry.cpp) ---------------------------------------------------
    // One polygon representation: filled (or forceFilled) texts give per letter the union of its
    // contours, so inner contours become holes; letters are not united with each other.
    // Unfilled texts give every contour as an unfilled counter-clockwise polygon. raw makes no
    // difference. When the union of a letter fails in the clipper, the representation holds no
    // polygon and its EmptyWarning says why; memory running out throws std::bad_alloc.
    void GetRepresentations(CCutRepresentationArray& out, EToleranceKind approximation,
                            bool forceFilled, bool raw) const override;
    // Offsets every contour; one result is a line cut named "<name>-Offset", several a
    // combination of that name (counter-clockwise results added, clockwise ones subtracted).
    // False without letters or results; a clipping that fails throws CClipFailure.
    bool Offset(CCutArray& out, double distance, bool inward) const override;
    // Replaces the text by line cuts: one contour gives one line cut, several a group (a letter
    // of several contours a group of its own inside it); no letters give one empty line cut.
    void ConvertToLineCuts() override;

    // --- changes ------------------------------------------------------------------------------
    // Not supported for text: nothing changes.
    void Transform(const CMatrix3DSlow& matrix) override;
    void Mirror(EMirrorAxis axis, const CDPoint2D& about) override;
    void Scale(const CMatrix3DSlow& matrix, const CDScale2D& factors) override;
    // Undefined texts stay as they are; otherwise Origin and the end handle move (and Rotation
    // turns by angle), then the base step.
    void Translate(const CDDelta2D& delta, bool forceRebuild) override;
    void Rotate(const CMatrix3DSlow& matrix, double angle) override;

    // --- settings -----------------------------------------------------------------------------
    [[nodiscard]] const std::string& GetText() const { return m_text; }
    [[nodiscard]] const CFontInfo& GetFontInfo() const { return m_font; }
    [[nodiscard]] const CDPoint2D& GetOriginPoint() const { return m_origin; }
    [[nodiscard]] double GetSpacing() const { return m_spacing; }
    [[nodiscard]] int GetSizing() const { return m_sizing; }
    [[nodiscard]] CURVATURE_TYPE GetCurveType() const { return m_curveType; }
    [[nodiscard]] bool GetPathReverse() const { return m_path.PathReverse; }
    [[nodiscard]] double GetPathOffset() const { return m_path.PathOffset; }
    [[nodiscard]] double GetPathStartShift() const { return m_path.PathStartShift; }
    // The path cut while it lives and the active document reports it registered; else empty.
    [[nodiscard]] CSharedPointerWContainer GetPathCut() const;
    // The cut the text is set to follow while it lives, registered or not (one deleted from the
    // document lives on in the undo history): what a command puts back on undo.
    [[nodiscard]] CSharedPointerWContainer GetPathLink() const { return m_path.PathCut.Lock(); }
    // The handles the editor shows; the layout runs first when the outline is out of date.
    [[nodiscard]] CDPoint2D GetStartHandlePoint() const;
    [[nodiscard]] CDPoint2D GetEndHandlePoint() const;

    // The text and the font are taken by value and moved in: a caller that moves its own in
    // changes the cut without memory.
    bool SetText(std::string text);
    bool SetFontInfo(CFontInfo font);
    // Clamped to MIN_SIZING..MAX_SIZING first.
    bool SetSizing(int sizing);
    bool SetSpacing(double spacing);
    // Resets PathStartShift to 0 when the type changes.
    bool SetCurveType(CURVATURE_TYPE type);
    bool SetPathReverse(bool reverse);
    bool SetPathOffset(double offset);
    bool SetPathStartShift(double shift);
    // Always store and invalidate; true when the layout uses them (horizontal or vertical).
    bool SetOrigin(const CDPoint2D& origin);
    bool SetRotation(double rotation);
    // Follows path (empty: follows nothing), moving the dependency from the previous path cut and
    // resetting PathStartShift. False when path already is the path cut, or when following it
    // would lead back to this text.
    bool SetPathCut(const CSharedPointerWContainer& path);

    // --- references ---------------------------------------------------------------------------
    // Whether cut is the path cut.
    [[nodiscard]] bool DependsOn(const CSharedPointerWContainer& cut) const override;
    // Looks the path cut up by the id read from the file and joins it. A text laid along a path
    // whose id names no cut of the data read, or a cut that leads back to the text, keeps no
    // path: a warning names the text and the id (strings 2040 and 2041).
    [[nodiscard]] CResultWMessages ResolveReferences(CCutLookup& document) override;
    // Registers again as a dependent of the path cut.
    void RelinkReferences() override;
    // Leaves the dependents of the path cut.
    void UnlinkReferences() override;
    // A copy (CloneUnlinked) follows what remap gives for the path cut and joins it.
    void RemapReferences(const CCutRemap& remap) override;

    // --- layout (textcutlayout.cpp) -----------------------------------------------------------
    // Lays the text out in model coordinates into out (which must be empty) and places the two
    // handle points. No letters for an undefined text or a face fontconfig cannot open.
    void BuildGlyphOutlines(CLayout& out) const;
    // The path cut's outline, clockwise, along which the path layout walks; false without a
    // live path cut or when it has no polygon.
    bool GetPathSequence(CDPointSequence& out) const;

    // --- persistence --------------------------------------------------------------------------
    // Writes "NewCut" (Class "CTextCut", only for this exact class) holding "CTextCutData"
    // (Version 1): Text, Font, Origin, Rotation, Spacing, Sizing, PathGUID, PathOffset,
    // PathReverse, PathStartShift, CurveType and the base element. A text whose path cut is gone
    // is written as a horizontal text with the path keys 0.
    CResultWMessages WriteXML(CXmlMarkup& markup) const override;
    // Reads "CTextCutData"; a missing key is an error without a message, after which the keys
    // that follow are not taken. The path is resolved later (ResolveReferences).
    CResultWMessages ReadXML(CXmlMarkup& markup) override;
    // The base cut's answer and the origin's: the laid-out glyphs are not stored.
    [[nodiscard]] bool IsWithinFileLimits() const override;

  protected:
    // One path sequence per contour, closed and filled: counter-clockwise ones as primitives,
    // the others as holes.
    void RebuildOutline(CDOutline& outline) const override;

  private:
    void SetDefaults();
    [[nodiscard]] ELengthUnit PartUnits() const;
    // Model units per glyph pixel in the part's unit.
    [[nodiscard]] double ModelUnitsPerPixel() const;
    // Whether following path would make the layout of path need this text's.
    [[nodiscard]] bool WouldRecurse(const CSharedPointerWContainer& path) const;
    // The one join: the text, as its container holds it, joins the dependents of the path cut
    // (nothing happens without a container or a live path cut, and a text listed already stays
    // listed once). A path that refuses the text, as it could be reached from the text and
    // would then depend on its own dependent, is dropped so the two sides agree: the text is
    // laid without it and, laid along a path, the answer is a warning naming the text and the
    // path's id.
    [[nodiscard]] CResultWMessages JoinPath();
    // JoinPath where no read collects problems: a dropped path is reported to the user.
    void JoinPathOrReport();
    // Leaves the dependents of the path cut; nothing happens without a container or a live path
    // cut.
    void LeavePath();
    // String text (2040, 2041) naming this text and the path id, with the layout used instead.
    [[nodiscard]] std::string DroppedPathMessage(unsigned text, std::uint32_t pathId) const;

    std::string m_text;
    CFontInfo m_font;
    CDPoint2D m_origin;
    double m_rotation = 0.0;
    double m_spacing = 0.0;
    int m_sizing = DEFAULT_SIZING;
    CURVATURE_TYPE m_curveType = CURVATURE_HORIZONTAL;
    // Handles are results of the layout, which const readers run.
    mutable CDPoint2D m_endHandlePoint;
    mutable CDPoint2D m_startHandlePoint;
    CPathInfo m_path;
    std::uint32_t m_pathGUID = 0;
};
