// The commands that move, turn, resize and reflect cuts as a whole: UNDO::CTranslateCutCommand,
// UNDO::CRotateCutCommand, UNDO::CResizeCutCommand and UNDO::CReflectCutsCommand, and
// ReflectionMatrix, the reflection across a line that the flip tool previews with.
//
// Contract:
// - Lengths in the part's length unit, y up; angles in radians, counter-clockwise.
// - Moving, turning, resizing and flipping transform copies of the cuts once, on the first run,
//   and from then on exchange each cut with its copy inside their containers
//   (commands/cutexchange.h): whoever holds a cut's container sees the transformed cut after a
//   run and the untouched one after an undo, and undo and redo give back bit for bit what the
//   first run found and left (a move an editor made itself is the exception: see
//   UNDO::CTranslateCutCommand). Mirroring adds reflected copies at the end of the top-level cuts
//   as new cuts with fresh ids, each named after its source with " Mirror".
// - Runs fail, changing nothing, when a cut has left the document. A change whose numbers are not
//   all finite, a resize by a factor of 0 and a reflection across a line too short to have a
//   direction are refused, as is a change that leaves a cut or a mirrored copy (members too)
//   beyond the lengths a file may hold: nothing changes, and the user is told why once the run is
//   over (CCommand::Refuse, shown as CUserQuestionServices::ReportResult shows a result). A
//   reflection also needs every cut to allow mirroring.
// - Hints: 2 with the cuts, or 0 when members of groups were exchanged or the selection had to be
//   rebuilt; 6 for mirrored copies added and 7 for them removed.
#pragma once

#include "commands/command.h"
#include "commands/commandtarget.h"
#include "geometry/line2d.h"
#include "geometry/matrix3dslow.h"
#include "geometry/point2d.h"
#include "geometry/transforms.h"

#include <vector>

class CBaseCut;

namespace UNDO {

// What the commands that change whole cuts share (moving, turning, resizing, flipping and the
// alignments of commands/aligncommands.h): copies of the cuts, made and transformed on the first
// run, and the exchange of cuts and copies on every run.
class CTransformedCopiesCommand : public CCommand
{
  public:
    bool Execute(bool silent) override;
    bool Unexecute(bool silent) override;

  protected:
    // cuts: not empty, all in the document.
    CTransformedCopiesCommand(CCommandTarget& document, CCutArray cuts);

    // Whether the change may run at all; a refusal the user must hear about is kept (Refuse).
    [[nodiscard]] virtual bool MayTransform() const = 0;
    // Transforms the copies (one per cut, same order, equal to the cuts); called once, on the
    // first run.
    virtual void TransformCopies(const CCutArray& copies) = 0;

    [[nodiscard]] CCommandTarget& Document() const { return m_document; }
    [[nodiscard]] const CCutArray& Cuts() const { return m_cuts; }

  private:
    [[nodiscard]] bool CutsInDocument() const;

    CCommandTarget& m_document;
    CCutArray m_cuts;
    CCutArray m_copies;
    bool m_members = false;  // a cut has members, so the registry changes with the exchange
};

// "Move" and the cut's name, or "Cuts" for several. A move by (0, 0) is a step like any other.
class CTranslateCutCommand final : public CTransformedCopiesCommand
{
  public:
    CTranslateCutCommand(CCommandTarget& document, CCutArray cuts, const CDDelta2D& offset);

  private:
    [[nodiscard]] bool MayTransform() const override;
    void TransformCopies(const CCutArray& copies) override;

    CDDelta2D m_offset;
};

// "Rotation" and the cut's name, or "Cuts". Turns the cuts by angle about centre.
class CRotateCutCommand final : public CTransformedCopiesCommand
{
  public:
    CRotateCutCommand(CCommandTarget& document, CCutArray cuts, double angle,
                      const CDPoint2D& centre);

  private:
    [[nodiscard]] bool MayTransform() const override;
    void TransformCopies(const CCutArray& copies) override;

    double m_angle;
    CDPoint2D m_centre;
};

// "Resize" and the cut's name, or "Cuts". Scales the cuts by sx along x and sy along y about
// centre, the point that stays in place.
class CResizeCutCommand final : public CTransformedCopiesCommand
{
  public:
    CResizeCutCommand(CCommandTarget& document, CCutArray cuts, double sx, double sy,
                      const CDPoint2D& centre);

  private:
    [[nodiscard]] bool MayTransform() const override;
    void TransformCopies(const CCutArray& copies) override;

    CDScale2D m_factors;
    CDPoint2D m_centre;
};

// The reflections, as the design view names them.
enum class EReflection : int
{
    FlipHorizontal = 0,    // each cut mirrored in place, y about the middle of the cuts' box
    FlipVertical = 1,      // each cut mirrored in place, x about the middle of the cuts' box
    FlipLine = 2,          // each cut reflected in place across a line
    MirrorHorizontal = 3,  // mirrored copies added, y about a point's height
    MirrorVertical = 4,    // mirrored copies added, x about a point's abscissa
    MirrorLine = 5,        // reflected copies added, across a line
};

// "Flip Cuts" for the flips, "Mirror Cuts" for the mirrors.
class CReflectCutsCommand final : public CTransformedCopiesCommand
{
  public:
    // The flips and mirrors about an axis: the two flips ignore point (the design view passes
    // the origin), the two mirrors reflect about the axis through it.
    CReflectCutsCommand(CCommandTarget& document, CCutArray cuts, EReflection reflection,
                        const CDPoint2D& point);
    // The reflections across a line.
    CReflectCutsCommand(CCommandTarget& document, CCutArray cuts, EReflection reflection,
                        const CDLine2D& line);

    bool Execute(bool silent) override;
    bool Unexecute(bool silent) override;

  private:
    [[nodiscard]] bool IsMirror() const { return m_reflection >= EReflection::MirrorHorizontal; }
    [[nodiscard]] bool MayTransform() const override;
    void TransformCopies(const CCutArray& copies) override;
    // Reflects one cut: across the line, or about the axis through about.
    void Reflect(CBaseCut& cut, const CDPoint2D& about) const;
    bool AddMirrorCopies(bool silent);

    EReflection m_reflection;
    CDLine2D m_line;  // the reflection line, or both ends at the point given
    CMatrix3DSlow m_matrix;
    bool m_indeterminate = false;  // the line is too short to reflect across
    CCutArray m_mirrorCopies;
};

// The reflection across the line through line's two ends: false, with out unchanged, when the
// ends lie within 0.001 of each other in both coordinates (no direction to reflect across).
[[nodiscard]] bool ReflectionMatrix(const CDLine2D& line, CMatrix3DSlow& out);

}  // namespace UNDO
