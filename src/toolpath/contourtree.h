// CContourTree: the closed offset contours of one kind of pocket pass arranged by containment and
// linked into as few continuous runs as possible. Each run circles an outer contour, steps across
// to the next contour inside it at the nearest suitable place, circles that one, and so on.
//
// Contract:
// - Contours are closed runs of x and y (z and flags ignored), in the part's length unit, all
//   running the same way round; a repeated closing point is allowed. They are copied in, so
//   the caller's arrays are never changed.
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
// One tree serves one kind of pass of one pocket on one thread.
#pragma once

#include "core/canceltoken.h"
#include "toolpath/ringinsidetest.h"
#include "toolpath/segmentindex.h"
#include "toolpath/toolpathgroup.h"

#include <cstddef>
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
    // maxSteps bounds the segment comparisons of the link searches. Once cancel is set the
    // remaining contours are left out and the tree is incomplete.
    CContourTree(const CToolPathPointsArrayArray& contours, double stepover,
                 CCancelToken cancel = {}, std::size_t maxSteps = MAX_LINK_STEPS);

    // False when the building was cancelled before every contour was inserted.
    [[nodiscard]] bool IsComplete() const { return m_complete; }

    // Reduces the tree to chains, outer chains by area (largest first), and appends one or more
    // closed runs per chain to out. False when cancelled or when the step limit was reached.
    bool Connect(CToolPathPointsArrayArray& out, CCancelToken cancel);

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
    // One original segment of a chain contour, as the start search knows it.
    struct CLevelSegment
    {
        // The length along the contour from vertex 0 to the segment's start.
        double along = 0.0;
        // The index of the segment's link in the level's found links, kNoLink when it has
        // none, or kUnknown before it is searched.
        std::size_t link = 0;
        // The first segment at or after this one (going round) that has a link, kNoLink when
        // none has, or kUnknown before asked.
        std::size_t nextLinked = 0;
        // The length of the run from the segment's link to the chain's end once known, else
        // negative. Kept here rather than with the link: a run that comes to a segment whose
        // rest is known then reads one place of memory, not two.
        double rest = -1.0;
    };
    // What the start search has learnt of one chain contour. The links of its segments are
    // searched as runs come to them, so a segment keeps only indices and the links found are
    // listed apart: memory for a link is written only when one is found.
    struct CLevel
    {
        // Taken after the segments and so declared before them (see the tree's containers).
        std::vector<CLink> found;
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
    CChainRun BuildChainRun(int node, std::size_t start, bool searchAll, CToolPathPointsArray& run,
                            CCancelToken cancel);
    bool ConnectChain(int node, CToolPathPointsArrayArray& out, CCancelToken cancel);

    // ---- the start search -------------------------------------------------------------------
    // The node's level, its lengths along the contour measured on first use.
    [[nodiscard]] CLevel& LevelOf(int node);
    // The index in the node's found links of the link on its segment to its child, searched on
    // first asking; kNoLink when the segment has none (or the steps ran out: callers ask
    // OutOfSteps).
    [[nodiscard]] std::size_t LinkAt(int node, std::size_t segment);
    // The first segment at or after `segment`, going round the node's contour, that has a link
    // to its child; kNoLink when none has (or the steps ran out).
    [[nodiscard]] std::size_t NextLinked(int node, std::size_t segment);
    // The run length from vertex `segment` of the contour, where the run leaves it by the link
    // on that segment, to the chain's end; nullopt when cancelled or out of steps.
    [[nodiscard]] std::optional<double> RunLengthFrom(int node, std::size_t segment,
                                                      CCancelToken cancel);

    // The containers are declared in the reverse of the order in which their memory is taken
    // (the contours first, the search's levels last), so they are destroyed oldest first and the
    // freed blocks join into one, which the next tree takes again. The inside tests serve the
    // insertions only and are freed as soon as the contours are in.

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
