// The one route from a document to tool paths. The tool-path job and the 3D view both take it,
// so that what the user previews is what the machine runs:
//   1. TakeToolPathSource, on the user-interface thread: the copies a worker needs — the part,
//      the cuts' tool-path shapes (their representations, which read the application services)
//      with holding tabs matched to the shapes' own polygons, the libraries, and the snapshot
//      services a worker answers the core from. Each cut's shapes are made under the guard the
//      generation keeps: a cut too large to prepare in the memory there is (std::bad_alloc) is
//      kept as a shape of its name without pieces, which the generation refuses as a cut too
//      large for the memory, and the others are prepared as ever.
//   2. GenerateToolPaths, on any thread: every shape's groups, generated in parallel on all
//      cores, each thread with the source's services installed and a generator of its own.
//      GenerateToolPathsInOrder does the same but hands each shape's groups to the caller in
//      order as soon as they are made, so that a program is written while the next shapes are
//      generated and only a few shapes' paths are held at any time.
//
// Contract:
// - Memory: each shape's moves, and what its generation holds beside them, are counted as they
//   are made and stop at the move limit of one cut (CToolPather::MAX_CUT_MOVES, movemeter.h), in
//   the job and in the 3D view alike; the shapes made at the same time and not yet handed over hold
//   no more than kMovesHeldBeside moves beside the earliest of them (heldmoves.h), so what the
//   generation holds does not grow with the number of cores or shapes.
// - The source holds copies only; no one changes them while a worker reads them. Every source
//   carries the services its threads answer the core from, made with it; each thread that
//   generates installs them, so no worker ever reaches the live services.
// - A shape whose generation fails, or that cannot even be started, gets an error in its messages
//   and no groups, and a thread that cannot be had leaves its share to the others. Either way the
//   shape counts as made, so no thread waits for it in vain. A helper thread that cannot be
//   started for another reason (no memory for it) ends the generation in both routes alike: the
//   helpers started take no more shapes, and the failure is passed on once they have stopped.
// - A cancel stops at the next check; what was made is then incomplete and the caller drops it.
//   Every wait of a thread for the others (for a shape to be made, for room to make one more, for
//   the moves held beside to fall) is woken by the cancel itself (its stop token).
#pragma once

#include "core/applicationservices.h"
#include "core/canceltoken.h"
#include "core/result.h"
#include "cuts/cutrepresentation.h"
#include "document/snapshotservices.h"
#include "toolpath/toolpather.h"
#include "toolpath/toolpathgroup.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct CDocumentSnapshot;

// The moves that the shapes made at the same time may hold beside the earliest of them.
inline constexpr std::size_t kMovesHeldBeside = 5'000'000;

// What the generation of a document's cuts reads.
class CToolPathSource
{
  public:
    // A source of the snapshot's part and the libraries, without shapes yet, and the services
    // that answer from both (made here, on the user-interface thread). A missing snapshot, part
    // or library is a programming error that stops the program in every build, naming the
    // piece: here, where it is missing, not on a worker that would find no services.
    CToolPathSource(std::shared_ptr<const CDocumentSnapshot> snapshot,
                    CToolPatherLibraries libraries);

    [[nodiscard]] const std::shared_ptr<const CBasePartContainer>& GetPart() const
    {
        return m_part;
    }
    // The shapes to cut, in machining order, tabs matched to their own polygons.
    [[nodiscard]] const CCutRepresentationArray& GetShapes() const { return m_shapes; }
    // Appends a shape, its holding tabs matched to its own polygons.
    void AddShape(const std::shared_ptr<const CCutRepresentationBase>& shape);
    // Appends the shapes of one cut as AddShape does, all of them or (thrown) none.
    void AddShapes(const CCutRepresentationArray& shapes);
    // Appends the shape of a cut that could not be prepared in the memory there is: its name and
    // configuration without pieces, which the generation refuses as too large for the memory.
    void AddShapeOutOfMemory(const CCutToolPathConfig& config, std::string name);
    // Whether the shape stands for a cut that could not be prepared in the memory there is.
    [[nodiscard]] bool IsOutOfMemory(std::size_t shape) const { return m_outOfMemory[shape]; }
    [[nodiscard]] const CToolPatherLibraries& GetLibraries() const { return m_libraries; }
    // What the core asks of the application on a worker thread, answered from the copies. The
    // source shares them with its copies.
    [[nodiscard]] CSnapshotServices& GetServices() const { return *m_services; }

  private:
    std::shared_ptr<const CBasePartContainer> m_part;
    CCutRepresentationArray m_shapes;
    // Per shape: whether it stands for a cut that could not be prepared in the memory there is.
    std::vector<bool> m_outOfMemory;
    CToolPatherLibraries m_libraries;
    std::shared_ptr<CSnapshotServices> m_services;
};

// The application's machine configuration, tool library and materials, as copies for a worker.
[[nodiscard]] CToolPatherLibraries GetToolPatherLibraries(const CLibraryServices& services);

// Called with a cut's index in the snapshot just before its shapes are made, inside the guard of
// the preparation: a test throws from it to see how a failure of the preparation is told. The
// program sets none.
using CShapesPreparing = std::function<void(std::size_t cut)>;

// The source of a snapshot's cuts: each cut's representations in the snapshot's order, curves
// flattened at the tolerance kind, made with the source's services installed (so the copies
// answer from the snapshot, not from the live document). A cut whose shapes cannot be made in
// the memory there is becomes one shape out of memory (AddShapeOutOfMemory); running out of
// memory for the source itself is thrown. The snapshot must hold a part. User-interface thread.
[[nodiscard]] CToolPathSource TakeToolPathSource(std::shared_ptr<const CDocumentSnapshot> snapshot,
                                                 EToleranceKind tolerance,
                                                 CToolPatherLibraries libraries,
                                                 const CShapesPreparing& preparing = {});

// The tool paths of one shape and what its generation had to say.
struct CCutToolPaths
{
    CToolPathGroupArray Groups;
    CResultWMessages Messages;
    // Set when Messages holds errors and each of them refuses to divide the shape into passes
    // (CToolPather::CutErrorsRefusePassesOnly).
    bool PassesRefused = false;
    // Set when the shape could not be made in the memory there is (std::bad_alloc); Messages then
    // says so, unless memory ran out again while it was being told.
    bool OutOfMemory = false;
};

// Makes a generator for one thread (called on that thread, with the source's services
// installed).
using CMakeToolPather = std::function<std::unique_ptr<CToolPather>()>;
// Called on the calling thread only, with the number of shapes generated so far.
using CToolPathsDone = std::function<void(std::size_t)>;

// Called on the calling thread just before helper number helper (1 and up) is started: a test
// throws from it to see how a helper that cannot be started is told. The program sets none.
using CHelperStarting = std::function<void(std::size_t helper)>;

// How the shapes are shared out, for a caller that works on each shape on the thread that made
// it (the 3D view cuts it into that thread's own slot of the stock).
struct CToolPathThreads
{
    // The helper threads beside the calling thread; none given: one per core beyond the first,
    // never more than there are shapes beyond the first.
    std::optional<std::size_t> Helpers;
    // Called on the thread that made a shape, right after it was made, with the shape's index
    // and the thread's number (0 the calling thread, 1 and up the helpers).
    std::function<void(std::size_t shape, std::size_t thread, CCutToolPaths& paths)> ShapeMade;
    // Called on each thread that ran, with its number, when no shape is left to take.
    std::function<void(std::size_t thread)> ThreadDone;
    // A test's hook; the program sets none.
    CHelperStarting HelperStarting;
};

// Replaces out by one entry per shape of the source. forOutput chooses the curve tolerance of the
// offsets (the machine's for a program, else a coarse one); a shape out of memory gives the error
// of a shape that ran out of memory in its generation. The generators' warnings about the whole
// program are merged into warnings. Each thread takes the first shape no thread has taken
// yet, so the shapes are started in their order. Nothing is thrown but the failure to start a
// helper thread for want of memory (std::bad_alloc), passed on once the helpers started stopped
// taking shapes; out is then incomplete.
void GenerateToolPaths(const CToolPathSource& source, const CMakeToolPather& makePather,
                       bool forOutput, std::vector<CCutToolPaths>& out, CResultWMessages& warnings,
                       CCancelToken cancel, const CToolPathsDone& done = {},
                       const CToolPathThreads& threading = {});

// Takes one shape's paths, in shape order, on the calling thread (with the source's services
// installed); the paths are dropped when it returns.
using CTakeToolPaths = std::function<void(std::size_t shape, CCutToolPaths& paths)>;

// The waits of GenerateToolPathsInOrder's threads, as its test hook names them.
enum class EGenerationWait
{
    // The calling thread waits for the next shape to be made.
    ForShape,
    // A helper waits for the caller to take a shape before it makes one more.
    ForRoom,
};

// How far the generation of GenerateToolPathsInOrder may run ahead of the shapes taken.
struct CInOrderThreads
{
    // The generating threads; none given: one per core beyond the first, never more than there
    // are shapes beyond the first. With none, the calling thread generates each shape itself.
    std::optional<std::size_t> Helpers;
    // The most shapes made and not yet taken, or being made; at least 1. Bounds the memory held;
    // a short reach has the helpers wait and wake for nearly every shape, which costs more CPU.
    std::size_t Ahead = 128;
    // Called on the thread that makes a shape, with its index, as the shape is started (before
    // its moves are counted, heldmoves.h), inside the shape's own guard: a test throws from
    // it to see how a shape that cannot be started or made is told. The program sets none.
    std::function<void(std::size_t shape)> ShapeStarting;
    // Called on a thread just before it waits, with the generation's lock held (it may not call
    // the generation): a test's latch, to act while the thread surely waits. The program sets
    // none.
    std::function<void(EGenerationWait wait)> Waiting;
    // A test's hook; the program sets none.
    CHelperStarting HelperStarting;
};

// Generates every shape of the source like GenerateToolPaths and gives each to take, in shape
// order, on the calling thread while the helper threads generate the shapes after it. The calling
// thread generates nothing while a helper runs; when no helper could be started or made its
// generator, it generates the rest itself. Stops taking at a cancel, also one that comes while the
// calling thread waits for a shape (take is then not called for the remaining shapes), and when
// take throws or the calling thread cannot make a generator of its own: that is passed on once the
// helpers have stopped. A helper that cannot be started for want of threads leaves its shapes to
// the others; any other failure to start one (out of memory) stops the started helpers and is
// passed on.
void GenerateToolPathsInOrder(const CToolPathSource& source, const CMakeToolPather& makePather,
                              bool forOutput, const CTakeToolPaths& take,
                              CResultWMessages& warnings, CCancelToken cancel,
                              const CInOrderThreads& threading = {});
