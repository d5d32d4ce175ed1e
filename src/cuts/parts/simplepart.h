// The two kinds of stock a user can set up, both given by three sizes: CRectangularPart, a
// rectangular block, and CRoundPart, a block with two half-round ends (a stadium). Their common
// base CSimplePartAbstract holds the sizes, their validation and their XML level.
//
// Contract (besides the part's, see basepart.h):
// - Width runs along x, Height along y, Thickness along z, in the part's length unit; the
//   outline is centred on the origin.
// - ApplyConfig is the only way a part gets its configuration: it raises sizes not above the
//   minimums (0.1 for Width and Height, 0.05 for Thickness) to them and a negative depth to 0
//   silently. The part dialog never lets such a value through (ValidateSimpleConfig counts each
//   as an error), so a part is made as it was typed; reading a file names each one it held, with
//   the value read and the value used.
// - The outline polygon runs counter-clockwise: the rectangle from its top-left corner
//   (-W/2, +H/2) down to (-W/2, -H/2), (+W/2, -H/2), (+W/2, +H/2); the stadium as
//   C3DPrimatives::GetStadiumOutline gives it, with 18 segments per half circle, 36 for
//   quality Machine.
// - The stock (GetStock) is a rectangular block for CRectangularPart and a stadium block for
//   CRoundPart, with that outline polygon as its footprint.
// - Documents name the kinds by "CRectangularPart" and "CRoundPart" (the "Class" of
//   "NewPart"); RegisterPartClasses (registerparts.h) registers them for creation by name.
#pragma once

#include "cuts/parts/basepart.h"

#include <memory>
#include <string>

class CSimplePartAbstract : public CBasePart
{
  public:
    static constexpr const char* CLASS_NAME = "CSimplePartAbstract";

    // The smallest sizes a part is given.
    static constexpr double MIN_WIDTH = 0.1;
    static constexpr double MIN_HEIGHT = 0.1;
    static constexpr double MIN_THICKNESS = 0.05;

    // The settings record extended by the three sizes.
    class CConfig : public CBasePart::CConfig
    {
      public:
        // The program's defaults for a fresh record: 10 x 10 x 1 inches, depth 0.1, XY zero at
        // the bottom-left corner, Z zero on top, no material, no tool, no origin offset, no
        // name.
        CConfig();
        CConfig(double height, double width, double thickness, double defaultCutDepth,
                int xyOriginType, int zOrigin, ELengthUnit units, int material,
                std::string defaultToolID, const CDPoint2D& originOffset, bool useOriginOffset,
                std::string name);

        // Height and Width not greater than 0.1 become 0.1, a Thickness not greater than 0.05
        // becomes 0.05 (a size that is not a finite number becomes the minimum too); then the
        // base rule for the depth.
        void Validate() override;

        // The sizes and the nine settings compared exactly.
        [[nodiscard]] bool operator==(const CConfig& other) const;
        [[nodiscard]] bool operator!=(const CConfig& other) const { return !(*this == other); }

        double Height = 10.0;
        double Width = 10.0;
        double Thickness = 1.0;
    };

    ~CSimplePartAbstract() override = default;

    [[nodiscard]] const char* GetRuntimeClassName() const override { return CLASS_NAME; }

    // Adds the errors and warnings of ValidateConfig and then of the size checks of config
    // (669/668, 667, 662, 676/675/674, 679/678, 677; limits by config.Units). A size not above
    // its minimum (MIN_WIDTH, MIN_HEIGHT, MIN_THICKNESS), which the part could only take raised,
    // or not a finite number, is too small: an error.
    void ValidateSimpleConfig(CResultWMessages& result, const CConfig& config) const;
    // SetConfig plus the three sizes (also into the part's extents); false when SetConfig
    // failed or a size is negative (everything is stored all the same).
    bool SetSimpleConfig(const CConfig& config);
    // The three sizes and GetConfig.
    void GetSimpleConfig(CConfig& out) const;

    // The "CSimplePartAbstractData" level: Height, Width, Thickness (17 significant digits) and
    // then "CBasePartData". Reading takes the sizes into this level only; the kinds apply them.
    CResultWMessages ReadXML(CXmlMarkup& xml) override;
    CResultWMessages WriteXML(CXmlMarkup& xml) const override;

  protected:
    CSimplePartAbstract() = default;

    // The debug consistency check: configured and extents positive.
    void CheckValid() const;
    // Validates a copy of config and applies it: configured, settings, sizes and the kind's
    // outline (NewOutline).
    void ApplySimpleConfig(const CConfig& config);
    // The kind's outline of width by height, centred on the origin.
    [[nodiscard]] virtual std::unique_ptr<CDPrimative2D> NewOutline(double width,
                                                                    double height) const = 0;

    // The kind's level of the file, the same for every kind: "NewPart" (Class = className)
    // holding the kind's data element (className + "Data") with this level inside. Reading
    // expects "NewPart" to be the current element; on success the sizes and settings read are
    // applied as by ApplySimpleConfig, and each value read that the part cannot take as it
    // stands (a size below its minimum, a negative default cut depth) is named by a warning in
    // the words of the part's window: "Width of the part: -12 read, 0.1 used".
    [[nodiscard]] CResultWMessages ReadKindXML(CXmlMarkup& xml, const char* className);
    [[nodiscard]] CResultWMessages WriteKindXML(CXmlMarkup& xml, const char* className) const;

    // The sizes as last given or read.
    double m_simpleHeight = 0.0;
    double m_simpleWidth = 0.0;
    double m_simpleThickness = 0.0;
};

class CRectangularPart final : public CSimplePartAbstract
{
  public:
    static constexpr const char* CLASS_NAME = "CRectangularPart";

    // The record of this kind; a record built from values is validated at once.
    class CConfig : public CSimplePartAbstract::CConfig
    {
      public:
        CConfig() = default;
        CConfig(double height, double width, double thickness, double defaultCutDepth,
                int xyOriginType, int zOrigin, ELengthUnit units, int material,
                std::string defaultToolID, const CDPoint2D& originOffset, bool useOriginOffset,
                std::string name);
    };

    // Unconfigured (see CBasePart).
    CRectangularPart() = default;
    ~CRectangularPart() override = default;

    [[nodiscard]] const char* GetRuntimeClassName() const override { return CLASS_NAME; }
    [[nodiscard]] std::unique_ptr<CBasePart> Clone() const override;

    // Validates a copy of config and makes it this part's configuration, with a rectangle of
    // Width by Height as the outline. Always true.
    bool ApplyConfig(const CConfig& config);
    // GetSimpleConfig.
    void FillConfig(CConfig& out) const;

    // The four corners, counter-clockwise from the top-left one; quality is not used.
    void GetOutlinePolygons(CPolygonObjectsArray& out, EToleranceKind quality) const override;

    // "NewPart" (Class "CRectangularPart") holding "CRectangularPartData" (ReadKindXML,
    // WriteKindXML).
    CResultWMessages ReadXML(CXmlMarkup& xml) override;
    CResultWMessages WriteXML(CXmlMarkup& xml) const override;

  private:
    // A rectangle.
    [[nodiscard]] std::unique_ptr<CDPrimative2D> NewOutline(double width,
                                                            double height) const override;
};

class CRoundPart final : public CSimplePartAbstract
{
  public:
    static constexpr const char* CLASS_NAME = "CRoundPart";

    // Segments per half circle of the outline polygon, normal and fine (quality Machine).
    static constexpr int OUTLINE_SEGMENTS = 18;
    static constexpr int FINE_OUTLINE_SEGMENTS = 36;

    // The record of this kind; a record built from values is validated at once.
    class CConfig : public CSimplePartAbstract::CConfig
    {
      public:
        CConfig() = default;
        CConfig(double height, double width, double thickness, double defaultCutDepth,
                int xyOriginType, int zOrigin, ELengthUnit units, int material,
                std::string defaultToolID, const CDPoint2D& originOffset, bool useOriginOffset,
                std::string name);
    };

    // Unconfigured (see CBasePart).
    CRoundPart() = default;
    ~CRoundPart() override = default;

    [[nodiscard]] const char* GetRuntimeClassName() const override { return CLASS_NAME; }
    [[nodiscard]] std::unique_ptr<CBasePart> Clone() const override;

    // Validates a copy of config and makes it this part's configuration, with an oval of Width
    // by Height as the outline. Always true.
    bool ApplyConfig(const CConfig& config);
    // GetSimpleConfig.
    void FillConfig(CConfig& out) const;

    // The stadium outline of Width by Height.
    void GetOutlinePolygons(CPolygonObjectsArray& out, EToleranceKind quality) const override;

    // "NewPart" (Class "CRoundPart") holding "CRoundPartData" (ReadKindXML, WriteKindXML).
    CResultWMessages ReadXML(CXmlMarkup& xml) override;
    CResultWMessages WriteXML(CXmlMarkup& xml) const override;

  private:
    [[nodiscard]] EStockShape GetStockShape() const override { return EStockShape::Stadium; }
    // An oval.
    [[nodiscard]] std::unique_ptr<CDPrimative2D> NewOutline(double width,
                                                            double height) const override;
};
