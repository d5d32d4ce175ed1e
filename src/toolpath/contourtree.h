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
// - The work is bounded: at most MAX_LINK_STEPS (or the limit given) segment comparisons of the
//   link searches for the whole tree.
//   Past that, or once cancel is set, Connect stops and answers false; the runs made so far are
//   complete runs the caller may keep or discard.
// One tree serves one kind of pass of one pocket on one thread.
#pragma once

#include "core/canceltoken.h"
#include "toolpath/toolpathgroup.h"

#include <cstddef>
#include <vector>

class CContourTree
{
  public:
    // The most segment comparisons the link searches of one tree may make.
    static constexpr std::size_t MAX_LINK_STEPS = 200'000'000;

    // The contours are inserted in order; stepover (> 0) is the spacing of the contours;
    // maxSteps bounds the segment comparisons of the link searches.
    CContourTree(const CToolPathPointsArrayArray& contours, double stepover,
                 std::size_t maxSteps = MAX_LINK_STEPS);

    // Reduces the tree to chains, outer chains by area (largest first), and appends one or more
    // closed runs per chain to out. False when cancelled or when the step limit was reached.
    bool Connect(CToolPathPointsArrayArray& out, CCancelToken cancel);

    // ---- queries, for tests ----------------------------------------------------------------
    // 0 when b lies inside a, 1 when a lies inside b, 2 when they are apart.
    [[nodiscard]] static int ClassifyContours(const CToolPathPointsArray& a,
                                              const CToolPathPointsArray& b);
    // The contour indices of the children of a node: -1 the root.
    [[nodiscard]] std::vector<int> GetChildren(int contour) const;

  private:
    struct CNode
    {
        int parent = -1;  // index into m_nodes; -1 for the root's children
        std::vector<int> children;
        CToolPathPointsArray points;  // without a closing point
        double area = 0.0;
        int depth = 0;
    };
    struct CLink
    {
        std::size_t parentSegment = 0;
        std::size_t childSegment = 0;
        CDPoint3D onParent;
        CDPoint3D onChild;
    };

    void Insert(int node);
    void SortChildren(std::vector<int>& children);
    void UpdateDepths(int node);
    [[nodiscard]] std::vector<int>& ChildrenOf(int node);
    void ArrangeChains(int node);
    // Whether the child comes within the chain limit of the parent on its inner side.
    [[nodiscard]] bool StaysInChain(int parent, int child) const;
    // The first link from parent segment `from` onwards (searchAll: every segment, else only
    // that one); false when none is found or the budget is spent.
    bool FindLink(const CToolPathPointsArray& parent, bool parentClockwise,
                  const CToolPathPointsArray& child, std::size_t from, bool searchAll, CLink& link);
    bool ConnectChain(int node, CToolPathPointsArrayArray& out, CCancelToken cancel);

    std::vector<CNode> m_nodes;
    std::vector<int> m_roots;
    double m_stepover;
    double m_linkLimitSquared;
    double m_coincidentSquared;
    double m_chainLimitSquared;
    std::size_t m_maxSteps;
    std::size_t m_steps = 0;
};
