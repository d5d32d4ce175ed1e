// The in-order generation of a source's shapes: each shape reaches the caller once, in order, with
// its own paths, however many helpers run and however far they may run ahead; helpers that cannot
// make a generator leave the work to the caller; a cancel or a failing caller stops the helpers.
// In both routes a helper thread that cannot be started for want of memory stops the others.
// A source always carries the services its threads answer from: one missing a piece they need is
// never made.
#include "document/documentsnapshot.h"
#include "document/toolpathroute.h"
#include "support/testservices.h"
#include "toolpath/generationfixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <latch>
#include <new>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

namespace {

constexpr double kSquareSide = 0.4;
constexpr double kSquarePitch = 0.5;

// The left edge of square i of a row laid out from x = -4.5.
double SquareLeft(std::size_t i)
{
    return -4.5 + static_cast<double>(i) * kSquarePitch;
}

class ToolPathRoute : public ::testing::Test
{
  protected:
    // n squares in a row, each a profile on the line 0.25 in deep, so that the paths of shape i
    // lie on square i alone.
    [[nodiscard]] CToolPathSource Squares(std::size_t count) const
    {
        auto snapshot = std::make_shared<CDocumentSnapshot>();
        snapshot->Part = world.part;
        CToolPathSource source(snapshot, Libraries());
        for (std::size_t i = 0; i < count; ++i) {
            const double x = SquareLeft(i);
            source.AddShape(CGenerationWorld::Profile(
                world.Config(CCutToolPathConfig::LOCATION_ON_LINE, 0.25),
                {{x, -1}, {x + kSquareSide, -1}, {x + kSquareSide, 1}, {x, 1}}, true));
        }
        return source;
    }

    [[nodiscard]] CToolPatherLibraries Libraries() const
    {
        return {std::make_shared<const CMillMachineConfiguration>(world.machine),
                std::make_shared<const CMillToolLibrary>(world.tools),
                std::make_shared<const CMaterial>(world.materials)};
    }

    [[nodiscard]] CMakeToolPather Pathers() const
    {
        return [this] { return world.MakePather(); };
    }

    // True when every point of the paths lies on the outline of square i (x at either side or
    // between them) and there is at least one.
    static bool OnSquare(const CCutToolPaths& paths, std::size_t i)
    {
        std::size_t points = 0;
        for (const CToolPathGroup& group : paths.Groups)
            for (const CToolPathSequenceArray* runs : {&group.regularRuns, &group.finalRuns})
                for (const CToolPathSequence& run : *runs)
                    for (const CToolPathPoint& point : run.points) {
                        ++points;
                        if (point.x < SquareLeft(i) - 1e-9 ||
                            point.x > SquareLeft(i) + kSquareSide + 1e-9)
                            return false;
                    }
        return points > 0;
    }

    CScopedTestServices services;
    const CGenerationWorld world;
};

TEST_F(ToolPathRoute, EveryShapeReachesTheCallerOnceInOrderWithItsOwnPaths)
{
    struct CCase
    {
        std::size_t helpers;
        std::size_t ahead;
    };
    const CToolPathSource source = Squares(12);
    for (const CCase c : {CCase{0, 4}, CCase{1, 1}, CCase{3, 2}, CCase{5, 32}}) {
        SCOPED_TRACE(testing::Message() << c.helpers << " helpers, " << c.ahead << " ahead");
        std::vector<std::size_t> taken;
        const std::thread::id caller = std::this_thread::get_id();
        CResultWMessages warnings;
        GenerateToolPathsInOrder(source, Pathers(), true,
                                 [&](std::size_t shape, CCutToolPaths& paths) {
                                     EXPECT_EQ(std::this_thread::get_id(), caller);
                                     EXPECT_TRUE(OnSquare(paths, shape)) << "shape " << shape;
                                     taken.push_back(shape);
                                 },
                                 warnings, CCancelToken(), {c.helpers, c.ahead, {}, {}, {}});
        std::vector<std::size_t> expected(source.GetShapes().size());
        for (std::size_t i = 0; i < expected.size(); ++i)
            expected[i] = i;
        EXPECT_EQ(taken, expected);
        EXPECT_FALSE(warnings.Failed());
    }
}

TEST_F(ToolPathRoute, HelpersWithoutAGeneratorLeaveEveryShapeToTheCaller)
{
    const CToolPathSource source = Squares(6);
    const std::thread::id caller = std::this_thread::get_id();
    const CMakeToolPather callerOnly = [&] {
        if (std::this_thread::get_id() != caller) throw std::runtime_error("no memory");
        return world.MakePather();
    };
    std::vector<std::size_t> taken;
    CResultWMessages warnings;
    GenerateToolPathsInOrder(source, callerOnly, true,
                             [&](std::size_t shape, CCutToolPaths& paths) {
                                 EXPECT_TRUE(OnSquare(paths, shape)) << "shape " << shape;
                                 taken.push_back(shape);
                             },
                             warnings, CCancelToken(), {3, 2, {}, {}, {}});
    EXPECT_EQ(taken, (std::vector<std::size_t>{0, 1, 2, 3, 4, 5}));
}

TEST_F(ToolPathRoute, ACancelInTheCallerStopsTheTakingAndTheHelpers)
{
    const CToolPathSource source = Squares(20);
    CCancelSource cancel;
    std::vector<std::size_t> taken;
    CResultWMessages warnings;
    GenerateToolPathsInOrder(source, Pathers(), true,
                             [&](std::size_t shape, CCutToolPaths&) {
                                 taken.push_back(shape);
                                 if (shape == 4) cancel.Cancel();
                             },
                             warnings, cancel.GetToken(), {3, 2, {}, {}, {}});
    EXPECT_EQ(taken, (std::vector<std::size_t>{0, 1, 2, 3, 4}));
}

TEST_F(ToolPathRoute, ACallerThatThrowsStopsTheHelpersAndPassesItOn)
{
    const CToolPathSource source = Squares(20);
    std::size_t calls = 0;
    CResultWMessages warnings;
    EXPECT_THROW(GenerateToolPathsInOrder(source, Pathers(), true,
                                          [&](std::size_t shape, CCutToolPaths&) {
                                              ++calls;
                                              if (shape == 2) throw std::runtime_error("disk full");
                                          },
                                          warnings, CCancelToken(), {3, 2, {}, {}, {}}),
                 std::runtime_error);
    EXPECT_EQ(calls, 3U);
}

// A helper thread that cannot be started for want of memory, after others were started, stops
// the helpers already started, which make no more shapes, and is passed on as it is; one that
// cannot be had for want of threads leaves its shapes to the others. Each started helper holds its
// first shape until the failing start is reached, so that it surely runs when the start fails.
TEST_F(ToolPathRoute, AHelperThatCannotBeStartedForWantOfMemoryStopsTheOthers)
{
    const CToolPathSource source = Squares(400);
    const std::size_t shapes = source.GetShapes().size();
    const struct
    {
        const char* name;
        std::size_t helpers;
        bool outOfMemory;
    } cases[] = {
        {"the second of two helpers, out of memory", 2, true},
        {"the last of four helpers, out of memory", 4, true},
        {"the second of two helpers, no thread to be had", 2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::latch failing(1);
        std::atomic<std::size_t> made{0};
        CToolPathThreads threading;
        threading.Helpers = c.helpers;
        threading.HelperStarting = [&](std::size_t helper) {
            if (helper < c.helpers) return;
            failing.count_down();
            if (c.outOfMemory) throw std::bad_alloc();
            throw std::system_error(
                std::make_error_code(std::errc::resource_unavailable_try_again));
        };
        threading.ShapeMade = [&](std::size_t, std::size_t thread, CCutToolPaths&) {
            ++made;
            if (thread != 0) failing.wait();
        };
        std::vector<CCutToolPaths> out;
        CResultWMessages warnings;
        const auto generate = [&] {
            GenerateToolPaths(source, Pathers(), true, out, warnings, CCancelToken(), {},
                              threading);
        };
        if (c.outOfMemory) {
            EXPECT_THROW(generate(), std::bad_alloc);
            // A started helper makes its first shape and, racing the stop on the calling thread,
            // perhaps some more; before, the helpers made every shape before the failure was
            // passed on. Only that is certain whatever the scheduling.
            EXPECT_LT(made.load(), shapes);
        } else {
            EXPECT_NO_THROW(generate());
            EXPECT_EQ(made.load(), shapes);
            EXPECT_FALSE(warnings.Failed());
        }
    }
}

// A source is made with the services every generating thread installs, from the snapshot and
// the libraries; a missing piece stops the program where the source is made, named, instead of
// leaving a worker without services to stop far from the cause.
class ToolPathRouteDeathTest : public ToolPathRoute
{
  protected:
    // The test program's threads must not be forked in the middle of their work.
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(ToolPathRouteDeathTest, ASourceMissingAPieceIsNeverMade)
{
    auto snapshot = std::make_shared<CDocumentSnapshot>();
    snapshot->Part = world.part;
    const struct
    {
        const char* name;
        std::shared_ptr<const CDocumentSnapshot> snapshot;
        CToolPatherLibraries libraries;
        const char* message;
    } cases[] = {
        {"no snapshot", nullptr, Libraries(), "made without a snapshot"},
        {"no part", std::make_shared<CDocumentSnapshot>(), Libraries(),
         "made of a snapshot without a part"},
        {"no machine",
         snapshot,
         {nullptr, Libraries().tools, Libraries().materials},
         "made without a machine configuration"},
        {"no tools",
         snapshot,
         {Libraries().machine, nullptr, Libraries().materials},
         "made without a tool library"},
        {"no materials",
         snapshot,
         {Libraries().machine, Libraries().tools, nullptr},
         "made without materials"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DEATH(static_cast<void>(CToolPathSource(c.snapshot, c.libraries)),
                     std::string("programming error: a tool-path source was ") + c.message);
    }
}

}  // namespace
