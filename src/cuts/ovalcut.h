// COvalCut: the cut kind of a rotatable oval — a stadium (two half discs joined by straight
// sides) inscribed in a frame given by its centre, width, height and rotation, held in one CDOval.
// It is laid out by two corners, reshaped by dragging two opposite frame corners, machined on the
// line, inside or outside (pocketed when filled) and stored under the class name "COvalCut".
//
// Contract:
// - Lengths in the part's length unit, y up; the rotation in radians, counter-clockwise about
//   the centre. Width and height are never negative.
// - Whether a centre has been given is held explicitly: any point, (9999, 9999) included, is a
//   valid centre once set. Files written by the program mark an oval without a centre by the
//   centre UNDEFINED_CENTRE; the reader recognises it (within SENTINEL_TOLERANCE) and nowhere
//   else is that point special.
// - Definition state (never stored): STATE_NO_CENTRE without a centre, STATE_DEFINED when a side
//   exceeds DEFINED_SIZE (0.0001), STATE_TOO_SMALL otherwise. Names, representations and inward
//   offsets ask more: both sides at least MIN_SIZE (0.01). All thresholds are plain numbers in
//   the part's unit, the same for inches and millimetres.
// - Offsets of an oval are ovals: growing or shrinking both sides by the same amount keeps the
//   straight sides' length, so the copies are the exact offset curves.
// Editors, cursors and handle pictures belong to the user interface, which finds the oval's
// editor by its class name.
#pragma once

#include "cuts/framecut.h"
#include "geometry/oval.h"

#include <memory>
#include <string>

class COvalCut : public CFrameCut
{
  public:
    static constexpr const char* CLASS_NAME = "COvalCut";
    static constexpr const char* DATA_TAG = "COvalCutData";
    // The element that holds the primitive inside the data element.
    static constexpr const char* OVAL_TAG = "Oval";

    // The centre a file gives an oval that has none.
    static constexpr double UNDEFINED_CENTRE = 9999.0;
    // A side above this makes the oval defined.
    static constexpr double DEFINED_SIZE = 0.0001;
    // Both sides at least this: the oval is worth a name without the empty mark, a
    // representation and an inward offset.
    static constexpr double MIN_SIZE = 0.01;
    // The string numbers of the kind's name and of its help page ("oval_cut.htm").
    static constexpr unsigned DEFAULT_NAME_TEXT = 658;
    static constexpr int HELP_TOPIC = 371;

    // --- life ---------------------------------------------------------------------------------
    // No centre, sizes and rotation 0, named "Oval", not filled.
    COvalCut();
    // As the default constructor, then Copy(other).
    COvalCut(const COvalCut& other);
    COvalCut& operator=(const COvalCut&) = delete;
    ~COvalCut() override = default;

    // --- geometry -----------------------------------------------------------------------------
    // Sizes, rotation, their setters and the definition state come from CFrameCut.
    [[nodiscard]] bool IsCenterDefined() const override { return m_centreDefined; }
    // Invalidates the cut and stores the centre, which is then defined.
    void SetCenter(const CDPoint2D& centre) override;

    // --- the cut interface --------------------------------------------------------------------
    [[nodiscard]] const char* GetClassName() const override { return CLASS_NAME; }
    // "Oval".
    [[nodiscard]] std::string GetDefaultName() const override;

    // Copies another oval's primitive and centre state, then the base part. Another kind is a
    // programming error and leaves the geometry unchanged.
    void Copy(const CBaseCut& source) override;
    [[nodiscard]] std::unique_ptr<CBaseCut> Clone() const override;

    // Inside or on the oval (a centre must have been given).
    [[nodiscard]] bool HitTest(const CDPoint2D& p) const override;
    // One copy (distance >= 0) named "<name>-Offset" on the current layer with a full copy of
    // the configuration (holding tabs included): inward both sides shrink by 2 · distance,
    // outward they grow by it; an undefined oval, or an inward offset of one with a side below
    // MIN_SIZE, gives an unchanged copy. An inward offset that leaves a side below MIN_SIZE
    // appends nothing and answers false.
    bool Offset(CCutArray& out, double distance, bool inward) const override;
    // The representations (CFrameCut) follow the oval's outline, inside and outside its exact
    // offset outline. Conversion gives a closed line cut of its six splines (two straight sides,
    // four quarter circles). Definition, previews and corner handles come from CFrameCut.
    [[nodiscard]] int GetHelpTopicId() const override { return HELP_TOPIC; }

    // --- definition ---------------------------------------------------------------------------
    // The frame of the two corners (CFrameCut), which gives the oval a centre.
    bool SetTwoDefiningPoints(const CDPoint2D& corner1, const CDPoint2D& corner2) override;

    // --- persistence --------------------------------------------------------------------------
    // "NewCut" (Class "COvalCut", only for an object of exactly this class) holding
    // "COvalCutData" (Version 1) with "Oval" (the CDOval element) and the base element.
    CResultWMessages WriteXML(CXmlMarkup& markup) const override;
    // Reads "COvalCutData" among the current element's children. A missing data element, a
    // missing "Oval" or a primitive that fails to read is an error without a message of its own,
    // and the base part is then not read. The centre UNDEFINED_CENTRE means no centre; negative
    // sides become 0 with a warning.
    CResultWMessages ReadXML(CXmlMarkup& markup) override;

  private:
    // Forgets the centre: the primitive takes the file marker, sizes and rotation 0.
    void ClearCentre() override;

    [[nodiscard]] const CDRect& GetFrameShape() const override { return m_oval; }
    [[nodiscard]] CDRect& EditFrame() override { return m_oval; }
    [[nodiscard]] double GetSentinel() const override { return UNDEFINED_CENTRE; }
    [[nodiscard]] double GetDefiningSize() const override { return DEFINED_SIZE; }
    [[nodiscard]] double GetMinimumSize() const override { return MIN_SIZE; }

    CDOval m_oval;
    bool m_centreDefined = false;
};
