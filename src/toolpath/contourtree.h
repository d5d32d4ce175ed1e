// CContourTree: the closed offset contours of one kind of pocket pass arranged by containment and
// linked into as few continuous runs as possible. Each run circles an outer contour, steps across
// to the next contour inside it at the nearest suitable place, circles that one, and so on.
//
// Contract:
// - Contours are closed runs of x and y (z and flags ignored), in the part's length unit, all
//   running the same way round; a repeated closing point is allowed. The tree takes them by
//   value and moves each into its own record: a caller that needs them no more moves them in,
//   so that they are never held twice.
// - Containment is decided by the first point of a contour (even-odd rule); contours of fewer
//   than 3 points are never nested.
// - A chain keeps a contour under its parent only where the two come within 1.05 stepovers of
//   each other; a link is a step of at most the stepover plus a twentieth of it (at least
//   0.0005), between a point of the parent and a point of the child on the parent's inner side.
// - Every run is closed where it ends: each contour of a chain is cut whole.
// - A chain of two or more contours starts at the vertex of its outer contour that gives the
//   shortest run (the lowest such vertex when several give the same length within a relative
//   1e-9, so rounding noise on symmetric shapes never decides). The search does not build the
//   run once per vertex: the link on an original segment of a contour is searched once, when a
//   run first starts or leaves there, the run's length after it is remembered, and link searches
//   look only at nearby segments (CSegmentIndex). A run entering a contour between two vertices
//   leaves it from that point, so an inner contour's segments are searched only where runs
//   leave them, not all at once. It answers what building every run would.
// - Containment tests ask each contour's CRingInsideTest, which answers what the even-odd loop
//   over the whole contour would, so the tree is the one that loop builds, in a time that grows
//   with the number of contours times the depth of the tree rather than times their points too.
// - The work is bounded: at most MAX_LINK_STEPS (or the limit given) segment comparisons of the
//   link searches for the whole tree.
//   Past that, or once cancel is set, Connect stops and answers false; the runs made so far are
//   complete runs the caller may keep or discard. The cancel given to the constructor is read
//   between the contours it inserts: a tree whose building was cancelled is incomplete, and its
//   Connect and ArrangeChains answer false.
// - Memory: what the tree holds (its contours, their inside tests, indexes and search records,
//   and the room of the runs Connect makes) is held memory of the count it is given
//   (movemeter.h), brought up to date as it grows; past the count's limit its token, which the
//   caller passes as the cancel, stops the tree. The runs Connect appends count as the tree's
//   until the tree ends: the caller counts them from then on. Connect lets go of a chain's
//   search records and indexes once its start is found (a part of the chain that makes a run
//   of its own searches its start again, and a link that is not the last one found is searched
//   again, their comparisons counted again), and of each contour once its run has passed it:
//   the search of a chain and its run are never held at once.
// One tree serves one kind of pass of one pocket on one thread.
#pragma once

#include "core/canceltoken.h"
#include "toolpath/movemeter.h"
#include "toolpath/ringinsidetest.h"
#include "toolpath/segmentindex.h"
#include "toolpath/toolpathgroup.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

class CContourTree
{
  public:
    // The most segment comparisons the link searches of one tree may make.
    static constexpr std::size_t MAX_LINK_STEPS = 200'000'000;

    // The start of a chain's run and the run's length (-1 when no start vertex links).
    struct CChainStart
    {
        std::size_t index = 0;
        double length = -1.0;
    };

    // The contours are inserted in order; stepover (> 0) is the spacing of the contours;
    // maxSteps bounds the segment comparisons of the link searches; count (none: nothing is
    // counted) hears of the memory the tree holds. Once cancel is set the remaining contours are
    // left out and the tree is incomplete.
    CContourTree(CToolPathPointsArrayArray contours, double stepover, CCancelToken cancel = {},
                 std::size_t maxSteps = MAX_LINK_STEPS, CMemoryCount* count = nullptr);

    // False when the building was cancelled before every contour was inserted.
    [[nodiscard]] bool IsComplete() const { return m_complete; }

    // Reduces the tree to chains, outer chains by area (largest first), and appends one or more
    // closed runs per chain to out. False when cancelled or when the step limit was reached: the
    // runs appended then are whole runs of the contours they pass, and TakeContoursLeft gives
    // the others.
    bool Connect(CToolPathPointsArrayArray& out, CCancelToken cancel);
    // Appends the contours that no run of Connect has taken, in the order they were given, each
    // without a repeated closing point; the tree holds them no more.
    void TakeContoursLeft(CToolPathPointsArrayArray& out);

    // ---- steps and queries, for tests -------------------------------------------------------
    // 0 when b lies inside a, 1 when a lies inside b, 2 when they are apart.
    [[nodiscard]] static int ClassifyContours(const CToolPathPointsArray& a,
                                              const CToolPathPointsArray& b);
    // The contour indices of the children of a node: -1 the root.
    [[nodiscard]] std::vector<int> GetChildren(int contour) const;
    // Reduces the tree to chains, as Connect does first (once); false when cancelled or the tree
    // is incomplete.
    bool ArrangeChains(CCancelToken cancel);
    // The length of the run of the chain at the contour when its first link is searched on the
    // segment that starts at vertex `start` only: -1 when the contour has no child or that
    // segment has no link. Builds the run; the search below answers the same without doing so.
    // nullopt when cancelled or the step limit was reached.
    [[nodiscard]] std::optional<double> ChainPathLength(int contour, std::size_t start,
                                                        CCancelToken cancel);
    // ChainPathLength of every start vertex of the contour, found without building the runs;
    // nullopt when cancelled or the step limit was reached.
    [[nodiscard]] std::optional<std::vector<double>> ChainPathLengths(int contour,
                                                                      CCancelToken cancel);
    // The start vertex of the shortest run of the chain at the contour (index 0 and length -1
    // when no vertex links); nullopt when cancelled or the step limit was reached.
    [[nodiscard]] std::optional<CChainStart> FindChainStart(int contour, CCancelToken cancel);

  private:
    struct CNode
    {
        int parent = -1;  // index into m_nodes; -1 for the root's children
        std::vector<int> children;
        CToolPathPointsArray points;  // without a closing point
        double area = 0.0;
        int depth = 0;
        bool clockwise = false;
    };
    struct CLink
    {
        std::size_t parentSegment = 0;
        std::size_t childSegment = 0;
        CDPoint3D onParent;
        CDPoint3D onChild;
    };
    // Where a run enters a child contour: at vertex `index`, or at a point inserted after
    // vertex `index` (on that segment).
    struct CEntry
    {
        std::size_t index = 0;
        bool inserted = false;
        CToolPathPoint point;
    };
    // Whether a segment of a chain contour has a link to the contour's child.
    enum class ELinkState : std::uint32_t
    {
        Unknown,  // not searched yet
        None,
        Found,
    };
    // One original segment of a chain contour, as the start search knows it: kept small, since
    // the search holds one for every segment of a chain.
    struct CLevelSegment
    {
        // The length along the contour from vertex 0 to the segment's start.
        double along = 0.0;
        // The length of the run from the segment's link to the chain's end once known, else
        // negative. Kept here rather than with the link: a run that comes to a segment whose
        // rest is known then reads one place of memory, not two.
        double rest = -1.0;
        ELinkState link = ELinkState::Unknown;
        // The first segment at or after this one (going round) that has a link, kNoLink when
        // none has, or kUnknown before asked.
        std::uint32_t nextLinked = 0;
    };
    // What the start search has learnt of one chain contour. The links of its segments are
    // searched as runs come to them; a segment keeps only whether it has one, and a run that
    // leaves by a link takes it from the search that found it (m_lastLink) or searches it again.
    struct CLevel
    {
        std::vector<CLevelSegment> segments;
        // The length of the whole contour.
        double length = 0.0;

        // The length along the contour from vertex `from` to vertex `to` going forward (0 when
        // equal).
        [[nodiscard]] double Along(std::size_t from, std::size_t to) const;
    };
    enum class EChainEnd
    {
        Complete,  // the run reached the chain's innermost contour
        Unlinked,  // no link from a contour to its child: the child starts a run of its own
        Stopped,   // cancelled or out of steps
    };
    struct CChainRun
    {
        EChainEnd end = EChainEnd::Complete;
        bool started = false;  // the first link was found and the run begun
        int unlinked = -1;     // the child without a link
    };

    // ---- the tree ---------------------------------------------------------------------------
    void Insert(int node);
    // ClassifyContours of two nodes, answered by their inside tests.
    [[nodiscard]] int ClassifyNodes(int a, int b);
    [[nodiscard]] const CRingInsideTest& InsideTestOf(int node);
    void SortChildren(std::vector<int>& children);
    void UpdateDepths(int node);
    [[nodiscard]] std::vector<int>& ChildrenOf(int node);
    // False when cancelled; the chains below the node are then partly arranged.
    bool ArrangeChain(int node, CCancelToken cancel);
    // Whether the child comes within the chain limit of the parent on its inner side.
    [[nodiscard]] bool StaysInChain(int parent, int child);
    [[nodiscard]] const CSegmentIndex& IndexOf(int node);
    [[nodiscard]] const CNode& NodeAt(int node) const;

    // ---- links ------------------------------------------------------------------------------
    // The link from the parent segment p0-p1 to the child (the one leaving nearest p0).
    [[nodiscard]] std::optional<CLink> LinkOnSegment(const CDPoint3D& p0, const CDPoint3D& p1,
                                                     bool parentClockwise, int child);
    // The first link from parent segment `from` onwards (searchAll: every segment, else only
    // that one); false when none is found or the budget is spent.
    bool FindLink(const CToolPathPointsArray& parent, bool parentClockwise, int child,
                  std::size_t from, bool searchAll, CLink& link);
    [[nodiscard]] CEntry EnterAt(const CLink& link, int child) const;
    [[nodiscard]] bool OutOfSteps() const { return m_steps > m_maxSteps; }

    // ---- runs -------------------------------------------------------------------------------
    // What a chain's run does with the contours it has passed: a run made to be measured keeps
    // them, the run Connect makes lets them go.
    enum class EPassed
    {
        Kept,
        Released,
    };
    CChainRun BuildChainRun(int node, std::size_t start, bool searchAll, CToolPathPointsArray& run,
                            CCancelToken cancel, EPassed passed = EPassed::Kept);
    bool ConnectChain(int node, CToolPathPointsArrayArray& out, CCancelToken cancel);

    // ---- the start search -------------------------------------------------------------------
    // The node's level, its lengths along the contour measured on first use.
    [[nodiscard]] CLevel& LevelOf(int node);
    // Whether the node's segment has a link to its child, searched on first asking; false too
    // when the steps ran out (callers ask OutOfSteps).
    [[nodiscard]] bool LinkAt(int node, std::size_t segment);
    // The link of a segment that LinkAt found to have one: the last one found, else searched
    // again; nullopt when the steps ran out.
    [[nodiscard]] std::optional<CLink> FoundLink(int node, std::size_t segment);
    // The first segment at or after `segment`, going round the node's contour, that has a link
    // to its child; kNoLink when none has (or the steps ran out).
    [[nodiscard]] std::size_t NextLinked(int node, std::size_t segment);
    // The run length from vertex `segment` of the contour, where the run leaves it by the link
    // on that segment, to the chain's end; nullopt when cancelled or out of steps.
    [[nodiscard]] std::optional<double> RunLengthFrom(int node, std::size_t segment,
                                                      CCancelToken cancel);

    // ---- memory -----------------------------------------------------------------------------
    // The count is brought up to date with what the tree holds now; false past its limit.
    bool CountHeld();
    // The search records and indexes of the chain from the node down let go once its start is
    // found: its run makes again the one index it needs at each step.
    void ReleaseSearch(int node);
    // The contour of a node the run has passed, and its index, let go.
    void ReleaseContour(int node);
    // A new run appended to out, the room of out's records counted.
    CToolPathPointsArray& AddRun(CToolPathPointsArrayArray& out);

    // The containers are declared in the reverse of the order in which their memory is taken
    // (the contours first, the search's levels last), so they are destroyed oldest first and the
    // freed blocks join into one, which the next tree takes again. The inside tests serve the
    // insertions only and are freed as soon as the contours are in.

    // The memory the tree holds beside its records, kept up to date as structures are made and
    // let go, and the count that hears of it.
    std::size_t m_heldBytes = 0;
    CHeldMemory m_held;
    // The link LinkAt found last, and the node and segment it leaves from.
    std::optional<CLink> m_lastLink;
    int m_lastLinkNode = -1;
    // The candidates of the link search under way, kept to spare an allocation per search.
    std::vector<std::size_t> m_near;
    std::vector<std::optional<CLevel>> m_levels;
    std::vector<std::optional<CSegmentIndex>> m_indexes;
    std::vector<std::optional<CRingInsideTest>> m_insideTests;
    std::vector<int> m_roots;
    std::vector<CNode> m_nodes;
    bool m_complete = true;
    bool m_arranged = false;
    double m_stepover;
    double m_linkLimitSquared;
    double m_coincidentSquared;
    double m_chainLimitSquared;
    std::size_t m_maxSteps;
    std::size_t m_steps = 0;
};
