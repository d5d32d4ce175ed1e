// The part (the stock being machined) as the whole document sees it: CBasePart holds the settings
// every cut falls back on (length units, material, default tool, default cut depth, where the
// machine's zero lies, origin offset, name), their validation and their "CBasePartData" element;
// CBasePartArea holds the part's outline for drawing; CBasePartContainer is the one holder of the
// document's part, shared through std::shared_ptr by the document and every cut's tool-path
// configuration, so a part set up anew is seen by all of them at once.
//
// Contract:
// - Lengths are in the part's own length unit (GetUnits); cuts use it
//   as their length unit. The outline is centred on the origin, y up: the part covers x from
//   -Width/2 to +Width/2 and y from -Height/2 to +Height/2. Depths are positive downwards from
//   the top of the part.
// - XYOriginType: 0 top-left, 1 top-right, 2 bottom-left, 3 bottom-right corner, 4 the centre.
//   ZOrigin: 0 the top of the stock, 1 its bottom.
// - A part is made unconfigured by a kind's constructor and becomes usable by its kind's
//   ApplyConfig or a successful ReadXML; sizes then never fall below the kinds' minimums.
// - Validation never changes the part; it only adds the system's texts to a result.
// - A part is used by one thread at a time; worker threads get a clone in a container of their
//   own.
#pragma once

#include "core/result.h"
#include "core/units.h"
#include "cuts/parts/partstock.h"
#include "geometry/outline.h"
#include "geometry/point2d.h"

#include <memory>
#include <string>
#include <string_view>

class CCanvas;
struct CCanvasPen;
class CMatrix3DSlow;
class CPolygonObjectsArray;
class CXmlMarkup;

// The outline of a part: the outline primitives and the hole primitives it is drawn with.
class CBasePartArea final
{
  public:
    static constexpr const char* CLASS_NAME = "CBasePartArea";

    // Replaces the held outline by a copy of outline.
    void SetOutline(const CDOutline& outline);
    [[nodiscard]] const CDOutline& GetOutline() const { return m_outline; }

    // Strokes every outline primitive and then every hole primitive with pen, mapped through
    // view; an empty outline draws nothing. False when a primitive's drawing failed (a null
    // canvas is a programming error).
    bool Draw(CCanvas* canvas, const CCanvasPen& pen, const CMatrix3DSlow& view) const;

  private:
    CDOutline m_outline;
};

class CBasePart
{
  public:
    static constexpr const char* CLASS_NAME = "CBasePart";
    // The element that wraps the part in a document, its class attribute naming the kind.
    static constexpr const char* NEW_PART_TAG = "NewPart";
    // Its default cut depth field, which a kind's reader also names when the depth read is
    // replaced.
    static constexpr const char* DEFAULT_CUT_DEPTH_TAG = "DefaultCutDepth";

    // The settings record the part dialog fills and the validators check. Plain and copyable;
    // the kinds' records extend it by the sizes.
    class CConfig
    {
      public:
        CConfig(double defaultCutDepth, int xyOriginType, int zOrigin, ELengthUnit units,
                int material, std::string defaultToolID, const CDPoint2D& originOffset,
                bool useOriginOffset, std::string name);
        CConfig(const CConfig&) = default;
        CConfig& operator=(const CConfig&) = default;
        CConfig(CConfig&&) = default;
        CConfig& operator=(CConfig&&) = default;
        virtual ~CConfig() = default;

        // A DefaultCutDepth not greater than 0 (or not a number) becomes 0.
        virtual void Validate();

        // The nine settings compared exactly (strings case-sensitively).
        [[nodiscard]] bool operator==(const CConfig& other) const;
        [[nodiscard]] bool operator!=(const CConfig& other) const { return !(*this == other); }

        int XYOriginType = 2;
        int ZOrigin = 0;
        ELengthUnit Units = ELengthUnit::Inches;
        int Material = 0;
        std::string DefaultToolID;
        double DefaultCutDepth = 0.1;
        CDPoint2D OriginOffset;
        bool UseOriginOffset = false;
        std::string Name;
    };

    CBasePart(const CBasePart&) = delete;
    CBasePart& operator=(const CBasePart&) = delete;
    virtual ~CBasePart();

    // --- kind ---------------------------------------------------------------------------------
    // The class name of the object's own kind ("CRectangularPart", "CRoundPart"), the "Class"
    // value of the document's "NewPart" element.
    [[nodiscard]] virtual const char* GetRuntimeClassName() const { return CLASS_NAME; }
    // A new part of the same kind with the same settings and sizes; it shares nothing with this
    // one.
    [[nodiscard]] virtual std::unique_ptr<CBasePart> Clone() const = 0;

    // --- settings -----------------------------------------------------------------------------
    // Adds the errors and warnings of the common checks of config to result (661, 672, 635,
    // 634, 930); this part is not changed. Reads the application's tool library.
    virtual void ValidateConfig(CResultWMessages& result, const CConfig& config) const;
    // Copies the nine settings in; false when DefaultCutDepth is negative (stored all the same).
    virtual bool SetConfig(const CConfig& config);
    // Copies the nine settings out.
    virtual void GetConfig(CConfig& out) const;
    // True when other is of the same kind and has the same sizes and settings (exact), so a
    // holder of a copy can tell whether anything that matters to machining changed.
    [[nodiscard]] bool HasSameSettings(const CBasePart& other) const;

    // --- geometry -----------------------------------------------------------------------------
    // Replaces out by one closed, filled polygon without holes: the part outline. quality
    // Machine asks for a finer outline of curved kinds; the other kinds give the normal one.
    virtual void GetOutlinePolygons(CPolygonObjectsArray& out, EToleranceKind quality) const = 0;
    // Strokes the outline area (outline primitives, then holes) with pen through view.
    bool Draw(CCanvas* canvas, const CCanvasPen& pen, const CMatrix3DSlow& view) const;
    [[nodiscard]] const CBasePartArea& GetOutlineArea() const { return *m_outlineArea; }
    // The stock the part is machined from: the kind's solid, the three extents and the outline
    // polygon at quality as its footprint.
    [[nodiscard]] CPartStock GetStock(EToleranceKind quality) const;

    // --- persistence --------------------------------------------------------------------------
    // The "CBasePartData" element among the children of the current element (read) or at the
    // navigator's position (write). Called by the kinds' readers and writers. Reading asks the
    // user nothing: a material or default tool the libraries no longer hold is kept as read (see
    // AskForMissingMaterialAndTool).
    virtual CResultWMessages ReadXML(CXmlMarkup& xml);
    virtual CResultWMessages WriteXML(CXmlMarkup& xml) const;

    // --- library choices ----------------------------------------------------------------------
    // Whether the materials library lacks the part's material ("Default", 0, is in every
    // library), and whether the tool library offers no tool of the part's default tool id for
    // its material.
    [[nodiscard]] bool IsMaterialMissing() const;
    [[nodiscard]] bool IsDefaultToolMissing() const;
    // Asks the user for a replacement of a missing material ("Material Missing"), then of a
    // default tool missing for the material the part then has ("Tool Missing"); an answer
    // replaces the value. A question left without an answer keeps the value and adds a warning:
    // the part must be set up again before it is machined. Nothing is asked when neither is
    // missing. The document asks once a file it read is known to open, after the file's problems
    // were shown, never while it reads: a read may be repeated, and a question's event loop must
    // not meet a half-read document.
    CResultWMessages AskForMissingMaterialAndTool();

    // --- getters ------------------------------------------------------------------------------
    [[nodiscard]] bool IsConfigured() const { return m_configured; }
    [[nodiscard]] double GetWidth() const;
    [[nodiscard]] double GetHeight() const;
    [[nodiscard]] double GetThickness() const;
    [[nodiscard]] ELengthUnit GetUnits() const { return m_units; }
    [[nodiscard]] int GetMaterial() const { return m_material; }
    [[nodiscard]] const std::string& GetDefaultToolID() const { return m_defaultToolID; }
    [[nodiscard]] int GetZOrigin() const { return m_zOrigin; }
    [[nodiscard]] double GetDefaultCutDepth() const { return m_defaultCutDepth; }
    [[nodiscard]] int GetXYOriginType() const { return m_xyOriginType; }
    [[nodiscard]] bool GetUseOriginOffset() const { return m_useOriginOffset; }
    [[nodiscard]] const CDPoint2D& GetOriginOffset() const { return m_originOffset; }
    [[nodiscard]] const std::string& GetName() const { return m_name; }
    // Where the machine's XY zero lies in the part's coordinates (centred, see the contract): the
    // corner or the centre XYOriginType names, moved by the origin offset while it is used. The
    // program's X0 Y0, the origin the user's coordinates count from.
    [[nodiscard]] CDPoint2D GetXYOrigin() const;

  protected:
    // Unconfigured: no material, no tool, empty name, no origin offset, an empty outline.
    CBasePart();

    // The debug consistency check: configured and extents positive.
    void AssertValid() const;

    // Written only by the kinds: the extents along x, y and z.
    void SetExtents(double width, double height, double thickness);
    void SetConfigured(bool configured) { m_configured = configured; }
    void SetOutline(const CDOutline& outline);
    // The solid of the kind's stock; a rectangular block unless the kind says otherwise.
    [[nodiscard]] virtual EStockShape GetStockShape() const { return EStockShape::Block; }

  private:
    std::unique_ptr<CBasePartArea> m_outlineArea;
    bool m_configured = false;
    double m_width = 0.0;
    double m_height = 0.0;
    double m_thickness = 0.0;
    int m_material = 0;
    std::string m_defaultToolID;
    int m_xyOriginType = 2;
    int m_zOrigin = 0;
    ELengthUnit m_units = ELengthUnit::Inches;
    double m_defaultCutDepth = 0.0;
    bool m_useOriginOffset = false;
    CDPoint2D m_originOffset;
    std::string m_name;
};

// The one holder of a document's part (or of none, for an empty document). Shared through
// std::shared_ptr; replacing the part keeps the container, so every holder sees the new part.
class CBasePartContainer final
{
  public:
    // Takes part (null for an empty document).
    explicit CBasePartContainer(std::unique_ptr<CBasePart> part = nullptr);
    CBasePartContainer(const CBasePartContainer&) = delete;
    CBasePartContainer& operator=(const CBasePartContainer&) = delete;
    ~CBasePartContainer() = default;

    // The held part, or null.
    [[nodiscard]] CBasePart* GetPart() { return m_part.get(); }
    [[nodiscard]] const CBasePart* GetPart() const { return m_part.get(); }
    [[nodiscard]] bool IsEmpty() const { return m_part == nullptr; }
    // Frees the part held so far and holds part.
    void SetPart(std::unique_ptr<CBasePart> part);
    // Frees the held part and holds none.
    void Clear();

  private:
    std::unique_ptr<CBasePart> m_part;
};

// The length unit of part, or inches where there is none (an empty document, a configuration
// linked to no part): inches are the unit every tolerance is defined in.
[[nodiscard]] inline ELengthUnit PartUnitsOrInches(const CBasePart* part)
{
    return part != nullptr ? part->GetUnits() : ELengthUnit::Inches;
}
