// CAIFilter: the filter entry points and the interpretation of the command queue.
#include "filters/aifilter.h"

#include "core/applicationservices.h"
#include "core/stringtable.h"
#include "cuts/linecut.h"
#include "geometry/clipfailure.h"
#include "geometry/cubicspline.h"
#include "geometry/line2d.h"
#include "geometry/matrix3dslow.h"
#include "geometry/point2darray.h"
#include "geometry/transforms.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cctype>
#include <cstring>
#include <fstream>
#include <string>
#include <system_error>

namespace {

constexpr unsigned kIllustratorFiles = 407;
constexpr unsigned kEPSFiles = 513;
constexpr unsigned kNoCuts = 641;
constexpr unsigned kPdfFile = 1280;
constexpr unsigned kPreviewEps = 1281;
constexpr unsigned kRasterPicture = 1282;
constexpr unsigned kEndsInsidePath = 1284;
constexpr unsigned kUnreadableAt = 1290;     // "... unsupported or damaged PostScript at line"
constexpr unsigned kNestedTooDeeply = 1291;  // "... nests its groups too deeply ... at line"
constexpr unsigned kTooLarge = 1294;
constexpr unsigned kUnclosedLevel = 1295;
constexpr unsigned kCancelled = 1296;
constexpr unsigned kNoCommands = 1298;
constexpr unsigned kUnsupportedOperator = 1299;  // "... the operator "%1" at line %2 ..."

constexpr std::string_view kHeader = "%!PS-Adobe-";
constexpr std::string_view kPdfHeader = "%PDF-";
// The first bytes of an EPS file that carries a binary (TIFF or metafile) preview.
constexpr std::array<std::uint8_t, 4> kPreviewEpsHeader{0xC5, 0xD0, 0xD3, 0xC6};
// Files shorter than this hold no drawing.
constexpr std::uintmax_t kMinimumBytes = 100;
// An "L" this close to the current point adds no segment (points).
constexpr double kShortestLine = 0.00005;
// A stroked path whose ends lie this close is taken as closed (points).
constexpr double kStrokeClosingDistance = 0.001;

[[nodiscard]] std::string Lower(std::string_view text)
{
    std::string lower(text);
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

// The finished path in a holder, its segments packed: a large drawing's cuts are then quick to
// free when the import is cancelled.
[[nodiscard]] CSharedPointerWContainer Hold(std::unique_ptr<CLineCut> path)
{
    path->PackSegments();
    return CSharedPointerWContainer(std::unique_ptr<CBaseCut>(std::move(path)));
}

// Illustrator's stroke colour operators; their lower-case forms (and PostScript's setgray and
// setcmykcolor) set the fill colour.
[[nodiscard]] bool IsStrokeColour(std::string_view op)
{
    return op == "G" || op == "K" || op == "X" || op == "XA";
}

// PostScript operators that draw or place paths in ways this reader does not follow: relative
// moves, rectangles, arcs and coordinate transformations. Dropping them would give a drawing
// with shapes missing or in the wrong place, so the import refuses it and names the operator.
[[nodiscard]] bool IsUnsupportedOperator(std::string_view op)
{
    static constexpr std::array<std::string_view, 17> kUnsupported{
        "re",       "rectfill",  "rectstroke", "rectclip", "rmoveto",  "rlineto",
        "rcurveto", "arc",       "arcn",       "arct",     "arcto",    "cm",
        "concat",   "translate", "scale",      "rotate",   "setmatrix"};
    return std::find(kUnsupported.begin(), kUnsupported.end(), op) != kUnsupported.end();
}

[[nodiscard]] bool StartsWith(const CBaseFilter::CMagicBytes& magic, std::string_view bytes)
{
    return std::memcmp(magic.data(), bytes.data(), bytes.size()) == 0;
}

}  // namespace

std::string CAIFilter::GetFilterString() const
{
    return GetResourceString(kIllustratorFiles);
}

std::string CEPSFilter::GetFilterString() const
{
    return GetResourceString(kEPSFiles);
}

EImportCode CAIFilter::Import(const std::filesystem::path& path, const CMagicBytes& magic,
                              CCutArray& cuts, CResultWMessages& messages, CImportContext& context)
{
    if (StartsWith(magic, kPdfHeader)) {
        messages.AddError(kPdfFile);
        return EImportCode::Unreadable;
    }
    if (std::equal(kPreviewEpsHeader.begin(), kPreviewEpsHeader.end(), magic.begin())) {
        messages.AddError(kPreviewEps);
        return EImportCode::Unreadable;
    }
    if (!StartsWith(magic, kHeader)) return EImportCode::NotMine;
    std::ifstream file(path, std::ios::binary);
    if (!file) return EImportCode::NotMine;
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error || size < kMinimumBytes) return EImportCode::NotMine;
    if (size > MAX_FILE_BYTES) {
        messages.AddError(kTooLarge);
        return EImportCode::Unreadable;
    }
    return ImportStream(file, cuts, messages, context);
}

EImportCode CAIFilter::ImportStream(std::istream& in, CCutArray& cuts, CResultWMessages& messages,
                                    CImportContext& context)
{
    m_context = &context;
    if (!Tokenize(in, messages)) {
        if (IsCancelled())
            messages.AddError(kCancelled);
        else if (messages.Succeeded())
            messages.AddError(m_bHoldsPicture ? kRasterPicture : kNoCommands);
        return EImportCode::Unreadable;
    }
    CImportOptions options;
    // The user's own choice: the file is sound, and there is nothing to tell.
    if (!context.AskImportOptions(options)) return EImportCode::Cancelled;
    SetOptions(options);

    // The drawing is in points; the part is in inches or millimetres.
    const ELengthUnit units = context.GetTargetUnits();
    const double unitsPerPoint = (units == ELengthUnit::Millimetres ? 25.4 : 1.0) / POINTS_PER_INCH;
    SetFlatness(GetLibraryServices().GetTolerance(EToleranceKind::Machine, units) / unitsPerPoint);

    CCutArray built;
    try {
        if (!BuildCuts(built, messages)) return EImportCode::Unreadable;
    } catch (const CClipFailure& failure) {
        // Holes cut out of the wrong areas, or areas merged that do not touch, would be a
        // drawing other than the file's.
        messages.AddError(failure.what());
        return EImportCode::Unreadable;
    }
    if (built.empty() && m_bHoldsPicture) {
        // Nothing but pictures: telling the user the colours were too light would mislead.
        messages.AddError(kRasterPicture);
        return EImportCode::Unreadable;
    }

    const CDScale2D scale(unitsPerPoint, unitsPerPoint);
    const CMatrix3DSlow matrix = ScaleMatrix2D(scale, CDPoint2D(0.0, 0.0));
    for (const CSharedPointerWContainer& cut : built) {
        if (IsCancelled()) {
            messages.AddError(kCancelled);
            return EImportCode::Unreadable;
        }
        cut->GetCut()->Scale(matrix, scale);
    }

    cuts = std::move(built);
    if (cuts.empty()) messages.AddWarning(kNoCuts);
    return EImportCode::Handled;
}

const CAIFilter::C2String* CAIFilter::TakeCommand()
{
    return m_next < m_commands.size() ? &m_commands[m_next++] : nullptr;
}

void CAIFilter::PutBackCommand()
{
    assert(m_next > 0);
    --m_next;
}

bool CAIFilter::IsCancelled() const
{
    return m_context != nullptr && m_context->IsCancelled();
}

bool CAIFilter::Fail(unsigned stringId, std::size_t line, std::string_view op)
{
    if (m_failure == 0) {
        m_failure = stringId;
        m_failureLine = line;
        m_failureOperator = op;
    }
    return false;
}

std::string CAIFilter::GetFailureText() const
{
    if (m_failure == kUnsupportedOperator)
        return GetResourceStringWithArguments(kUnsupportedOperator,
                                              {m_failureOperator, std::to_string(m_failureLine)});
    const std::string& text = GetResourceString(m_failure == 0 ? kUnreadableAt : m_failure);
    return m_failureLine == 0 ? text : text + " " + std::to_string(m_failureLine) + ".";
}

bool CAIFilter::ApplyState(const C2String& command)
{
    const std::string lower = Lower(command.sCommand);
    if (lower == "k" || lower == "g" || lower == "x" || lower == "xa") {
        ParseColour(std::string(command.sOperands), command.sCommand,
                    IsStrokeColour(command.sCommand) ? m_bStrokeWhite : m_bFillWhite);
        return true;
    }
    if (command.sCommand == "D") {
        m_bDirection = command.sOperands != "1";
        return true;
    }
    if (command.sCommand == "XR") {
        m_bNonZeroFill = command.sOperands != "1";
        return true;
    }
    return false;
}

bool CAIFilter::Skip(const C2String& command)
{
    if (IsUnsupportedOperator(command.sCommand))
        return Fail(kUnsupportedOperator, command.iLine, command.sCommand);
    return true;
}

bool CAIFilter::BuildCuts(CCutArray& cuts, CResultWMessages& messages)
{
    m_failure = 0;
    m_failureLine = 0;
    m_failureOperator.clear();
    m_bEndedInsidePath = false;
    if (m_next >= m_commands.size()) {
        messages.AddError(kNoCommands);
        return false;
    }
    m_bDirection = true;
    m_bNonZeroFill = true;

    CCutWHoleFlagArray items;
    // What each path or level gives, reused: most of them give one item.
    CCutWHoleFlagArray local;
    bool failed = false;
    while (!failed) {
        const C2String* taken = TakeCommand();
        if (taken == nullptr) break;
        const C2String& command = *taken;
        if (IsCancelled()) {
            failed = !Fail(kCancelled, 0);
            break;
        }
        if (ApplyState(command)) continue;
        local.clear();
        if (command.sCommand == "m") {
            CDPoint2DArray& points = m_points;
            ParsePoints(command.sOperands, points);
            if (points.size() != 1) {
                failed = !Fail(kUnreadableAt, command.iLine);
                break;
            }
            m_ptCurrent = points[0];
            m_bSmoothCurrent = false;
            if (!BuildPath(ELevel::Path, local, 1)) {
                failed = true;
                break;
            }
            if (local.size() == 1 && local[0].spCut->GetCut()->IsDefined())
                items.push_back(local[0]);
        } else if (command.sCommand == "u" || command.sCommand == "*u" || command.sCommand == "q") {
            const ELevel kind = command.sCommand == "u"    ? ELevel::Group
                                : command.sCommand == "*u" ? ELevel::CompoundPath
                                                           : ELevel::ClipGroup;
            if (!BuildPath(kind, local, 1)) {
                failed = true;
                break;
            }
            items.insert(items.end(), local.begin(), local.end());
        } else if (!Skip(command)) {
            // Every other command, painting operators outside a path included, is dropped here.
            failed = true;
        }
    }
    // The queue is read: released now, so that a cancel of the phases below does not wait for
    // a million commands to be freed.
    m_commands = {};
    m_commandText = {};
    m_next = 0;
    if (failed) {
        messages.AddError(GetFailureText());
        return false;
    }

    if (m_options.bMergeTouching) MergeTouchingCuts(items);
    // A light area drawn before anything else has nothing to cut.
    const auto firstSolid = std::find_if(items.begin(), items.end(),
                                         [](const CCutWHoleFlag& item) { return !item.bHole; });
    items.erase(items.begin(), firstSolid);
    if (m_options.bIgnoreSmall) RemoveSmallCuts(items);
    if (m_options.bRemoveBoundingRect) RemoveBoundingRectangle(items);
    CCutArray sorted;
    SortOuterAndHoles(sorted, items);
    if (IsCancelled()) {
        messages.AddError(kCancelled);
        return false;
    }
    cuts = std::move(sorted);
    if (m_bEndedInsidePath) messages.AddWarning(kEndsInsidePath);
    return true;
}

bool CAIFilter::BuildPath(ELevel kind, CCutWHoleFlagArray& result, int depth)
{
    assert(result.empty());
    const std::size_t openedAt = m_next > 0 ? m_commands[m_next - 1].iLine : 0;
    if (depth > MAX_NESTING) return Fail(kNestedTooDeeply, openedAt);

    std::unique_ptr<CLineCut> path;
    if (kind == ELevel::Path) path = std::make_unique<CLineCut>();

    while (const C2String* taken = TakeCommand()) {
        const C2String& command = *taken;
        if (IsCancelled()) return Fail(kCancelled, 0);
        if (ApplyState(command)) continue;
        const std::string_view op = command.sCommand;
        const std::string lower = Lower(op);

        if (lower == "l" || lower == "c" || lower == "v" || lower == "y") {
            if (path == nullptr || !AddSegment(*path, command))
                return Fail(kUnreadableAt, command.iLine);
            continue;
        }
        // The commands that end an open path without painting it; the enclosing level reads
        // them again.
        const bool endsPath = op == "m" || op == "Q" || op == "u" || op == "*u" || op == "q" ||
                              op == "U" || op == "*U";
        if (endsPath && path != nullptr) {
            PutBackCommand();
            FinishPath(std::move(path), result);
            return true;
        }
        if (op == "m") {
            CDPoint2DArray& points = m_points;
            ParsePoints(command.sOperands, points);
            if (points.size() != 1) return Fail(kUnreadableAt, command.iLine);
            m_ptCurrent = points[0];
            m_bSmoothCurrent = false;
            CCutWHoleFlagArray local;
            if (!BuildPath(ELevel::Path, local, depth + 1)) return false;
            if (local.size() == 1 && local[0].spCut->GetCut()->IsDefined())
                result.push_back(local[0]);
        } else if (op == "closepath") {
            if (path == nullptr) return Fail(kUnreadableAt, command.iLine);
            if (path->GetSegmentCount() > 0) path->SetClosed(true);
        } else if (lower == "n") {
            // Discards the open path; with none open (after a clipping path, say) it does
            // nothing.
            if (path != nullptr) return true;
        } else if (lower == "f" || lower == "h" || lower == "s" || lower == "b") {
            if (path == nullptr) return Fail(kUnreadableAt, command.iLine);
            PaintPath(std::move(path), op, result);
            return true;
        } else if (op == "Q") {
            if (kind != ELevel::ClipGroup) return Fail(kUnreadableAt, command.iLine);
            ResolveClipGroup(result);
            return true;
        } else if (op == "u" || op == "*u" || op == "q") {
            const ELevel nested = op == "u"    ? ELevel::Group
                                  : op == "*u" ? ELevel::CompoundPath
                                               : ELevel::ClipGroup;
            CCutWHoleFlagArray local;
            if (!BuildPath(nested, local, depth + 1)) return false;
            result.insert(result.end(), local.begin(), local.end());
        } else if (op == "U") {
            if (kind != ELevel::Group) return Fail(kUnreadableAt, command.iLine);
            return true;
        } else if (op == "*U") {
            if (kind != ELevel::CompoundPath) return Fail(kUnreadableAt, command.iLine);
            ResolveCompoundPath(result);
            return true;
        } else if (!Skip(command)) {
            return false;
        }
        // Any other command is dropped.
    }

    // The queue ran out. An unfinished path stays open and unfilled (the file may be cut
    // short, which the caller reports); a moveto with nothing after it draws nothing, wherever
    // the file ends (before a text object, a trailer or nothing at all). A group, compound path
    // or clip group left open fails.
    if (path != nullptr) {
        if (path->GetSegmentCount() > 0) {
            CCutWHoleFlag item;
            item.bDirection = m_bDirection;
            item.spCut = Hold(std::move(path));
            result.push_back(item);
            m_bEndedInsidePath = true;
        }
        return true;
    }
    return Fail(kUnclosedLevel, 0);
}

bool CAIFilter::AddSegment(CLineCut& path, const C2String& command)
{
    CDPoint2DArray& points = m_points;
    ParsePoints(command.sOperands, points);
    const std::string_view op = command.sCommand;
    const std::string lower = Lower(op);
    // Upper case makes a corner at the new point, lower case a smooth point.
    const bool smoothEnd = op == lower;
    const CDPoint2D start = m_ptCurrent;
    // A path closed by "closepath" takes no more segments; the current point still moves.
    const bool open = !path.IsClosed();
    if (lower == "l") {
        if (points.size() != 1) return false;
        if (open && !start.IsNear(points[0], kShortestLine))
            path.AddSegment(CDLine2D(start, points[0]), false, true);
        m_ptCurrent = points[0];
    } else {
        const std::size_t needed = lower == "c" ? 3 : 2;
        if (points.size() != needed) return false;
        CDCubicSpline spline;
        if (lower == "c")
            spline =
                CDCubicSpline(start, points[0], points[1], points[2], m_bSmoothCurrent, smoothEnd);
        else if (lower == "v")
            spline = CDCubicSpline(start, start, points[0], points[1], m_bSmoothCurrent, smoothEnd);
        else
            spline =
                CDCubicSpline(start, points[0], points[1], points[1], m_bSmoothCurrent, smoothEnd);
        if (open) path.AddSegment(spline, false, true);
        m_ptCurrent = points[needed - 1];
    }
    m_bSmoothCurrent = smoothEnd;
    return true;
}

void CAIFilter::PaintPath(std::unique_ptr<CLineCut> path, std::string_view command,
                          CCutWHoleFlagArray& result) const
{
    CCutWHoleFlag item;
    item.bDirection = m_bDirection;
    std::string_view op = command;
    if (op == "h" || op == "H") {
        item.bClip = true;
    } else {
        item.bHole = IsFilledHole() && (op == "f" || op == "F" || op == "b" || op == "B");
    }
    CDPoint2D first;
    CDPoint2D last;
    if (op == "S" && path->GetSegmentCount() > 1 && path->GetStartPoint(first) &&
        path->GetEndPoint(last) && first.IsNear(last, kStrokeClosingDistance))
        op = "s";
    const std::string lower = Lower(op);
    // Every painting operator but "S" closes the path first.
    const bool close = op != "S";
    // A light stroke would cut nothing: it is dropped.
    if (lower == "s" && m_options.bWhiteAsHoles && m_bStrokeWhite) return;
    if (path->GetSegmentCount() == 0) return;
    if (close) path->SetClosed(true);
    path->SetFilled(lower == "h" || lower == "f" || lower == "b");
    item.spCut = Hold(std::move(path));
    result.push_back(item);
}

void CAIFilter::FinishPath(std::unique_ptr<CLineCut> path, CCutWHoleFlagArray& result) const
{
    if (path->GetSegmentCount() == 0) return;
    // A path that was never painted counts as a filled closed area.
    if (!path->IsFilled()) {
        path->SetClosed(true);
        path->SetFilled(true);
    }
    CCutWHoleFlag item;
    item.bDirection = m_bDirection;
    item.bHole = path->IsFilled() && IsFilledHole();
    item.spCut = Hold(std::move(path));
    result.push_back(item);
}
