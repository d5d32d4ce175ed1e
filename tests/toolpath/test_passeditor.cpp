/*
 * Checks CPassEditor, which edits a pass of points in place, against a plain array put through the
 * same edits. Insertions, depth changes and flag changes go to both, and reads through the editor
 * are compared as the edits go on. The array handed to the editor is compared only after the
 * editor has been destroyed, since that is when it must hold the finished pass. ResumeKind is
 * checked against a full scan from the first point.
 */
#include "toolpath/passeditor.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <random>
#include <string>

namespace {

using P = CToolPathPoint;

// The kind a pass resumes with after points 0..last of a plain array, read from its start.
int ResumeKindFromStart(const CToolPathPointsArray& pass, std::size_t last)
{
    int kind = P::FEED;
    for (std::size_t i = 0; i <= last && i < pass.size(); ++i) {
        if ((pass[i].GetFlags() & P::FEED) != 0) kind = P::FEED;
        // Tested after the feed flag, so a point carrying both counts as a ramp. A point with
        // neither, such as a plunge, leaves the kind as it was.
        if ((pass[i].GetFlags() & P::RAMP) != 0) kind = P::RAMP;
    }
    return kind;
}

void ExpectSamePoints(const CToolPathPointsArray& edited, const CToolPathPointsArray& plain)
{
    ASSERT_EQ(edited.size(), plain.size());
    for (std::size_t i = 0; i < plain.size(); ++i) {
        SCOPED_TRACE(i);
        // Exact equality is right here: coordinates are copied from one side to the other, never
        // computed in two ways.
        EXPECT_EQ(edited[i].x, plain[i].x);
        EXPECT_EQ(edited[i].y, plain[i].y);
        EXPECT_EQ(edited[i].z, plain[i].z);
        EXPECT_EQ(edited[i].GetFlags(), plain[i].GetFlags());
    }
}

// Seeded random edits, made through the editor and on a plain copy of the pass: the editor
// shows and gives back what the plain array holds, and answers each resume kind as a scan from
// the start does. Most edits step along from the last one, as raising tabs does; some jump
// anywhere, across the gap and back.
TEST(PassEditor, EditsMatchThoseOfAPlainArray)
{
    // Covers no flag at all, single kinds, a plunge that must not change the resume kind, a feed
    // with a style bit beside it, and both kinds at once.
    const int kinds[] = {
        0, P::FEED, P::RAMP, P::PLUNGE, P::FEED | P::STYLE_SLOT, P::FEED | P::RAMP};
    for (unsigned seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 random(seed);
        // Draws from 0 to bound - 1. A bound of 0 would wrap round to a huge range, so callers
        // pass at least 1.
        const auto below = [&random](std::size_t bound) {
            return std::uniform_int_distribution<std::size_t>(0, bound - 1)(random);
        };
        const auto anyKind = [&] { return kinds[below(std::size(kinds))]; };
        CToolPathPointsArray plain;
        const std::size_t start = below(60);
        for (std::size_t i = 0; i < start; ++i)
            plain.emplace_back(static_cast<double>(i), 0.5 * static_cast<double>(i), 1.0,
                               below(4) == 0 ? anyKind() : 0);
        // Some passes come with room to spare, others with none.
        CToolPathPointsArray pass = plain;
        if (seed % 2 == 0) pass.reserve(pass.size() + below(40));
        {
            // The editor lives in its own block so that it is gone before pass is compared with
            // plain.
            CPassEditor editor(pass);
            std::size_t place = plain.size();
            for (int step = 0; step < 400; ++step) {
                const std::size_t size = plain.size();
                // About one step in ten jumps to any position, the end included; an empty pass
                // leaves only position 0.
                if (below(10) == 0 || size == 0) {
                    place = below(size + 1);
                } else {
                    // Otherwise the position moves up to 4 forwards, then up to 6 back, drifting
                    // slowly towards the start. The inner minimum keeps the unsigned value from
                    // going below zero: from 4, a draw of 6 takes away only 4.
                    place = std::min(size, place + below(5));
                    place -= std::min(place, below(7));
                }
                const auto at = static_cast<std::ptrdiff_t>(place);
                const double z = 0.01 * static_cast<double>(step);
                // An empty pass can only be inserted into; the other edits need an existing point,
                // and size - 1 would wrap.
                switch (size == 0 ? 0 : below(7)) {
                case 0: {
                    const P point(-1.0, static_cast<double>(step), z, anyKind());
                    editor.Insert(place, point);
                    plain.insert(plain.begin() + at, point);
                    break;
                }
                case 1: {
                    CToolPathPointsArray points;
                    for (std::size_t k = below(30); k-- > 0;)
                        points.emplace_back(-2.0, static_cast<double>(k), z, anyKind());
                    editor.Insert(place, points);
                    plain.insert(plain.begin() + at, points.begin(), points.end());
                    break;
                }
                case 2: {
                    // The position may be one past the last point, which is fine for an insertion
                    // but not for an edit of a point.
                    const std::size_t i = std::min(place, size - 1);
                    editor.RaiseTo(i, z);
                    // Raising means a smaller z, and a point already higher stays put: one at 1.0
                    // goes to 0.5 at step 50 but is unchanged at step 150.
                    plain[i].z = std::min(plain[i].z, z);
                    break;
                }
                case 3: {
                    const std::size_t i = std::min(place, size - 1);
                    const int flags = anyKind();
                    editor.SetFlags(i, flags);
                    plain[i].SetFlags(flags);
                    break;
                }
                case 4: {
                    const std::size_t i = std::min(place, size - 1);
                    const int kind = below(2) == 0 ? P::FEED : P::RAMP;
                    editor.SetMoveKind(i, kind);
                    plain[i].SetMoveKind(kind);
                    break;
                }
                case 5: {
                    const std::size_t i = std::min(place, size - 1);
                    editor.ClearMoveKind(i);
                    plain[i].ClearMoveKind();
                    break;
                }
                default: {
                    // Reaches up to two past the end, where the answer must be that of the whole
                    // pass.
                    const std::size_t last = below(size + 3);
                    ASSERT_EQ(editor.ResumeKind(last), ResumeKindFromStart(plain, last))
                        << "step " << step << ", last " << last;
                }
                }
                ASSERT_EQ(editor.Size(), plain.size());
                if (!plain.empty()) {
                    // One random point per step shows up a fault near the edit that caused it,
                    // without comparing the whole pass 400 times.
                    const std::size_t i = below(plain.size());
                    ASSERT_EQ(editor[i].y, plain[i].y);
                    ASSERT_EQ(editor[i].GetFlags(), plain[i].GetFlags());
                }
            }
        }
        ExpectSamePoints(pass, plain);
    }
}

// The opening plunge does not count, so point 1 resumes with a feed. The ramp at point 2 holds
// from there on, even for an index far beyond the end, and an empty pass falls back to a feed.
TEST(PassEditor, ResumesWithAFeedWhereNoPointSaysOtherwise)
{
    CToolPathPointsArray pass{{0, 0, 1, P::PLUNGE}, {1, 0, 1}, {2, 0, 1, P::RAMP}, {3, 0, 1}};
    CPassEditor editor(pass);
    EXPECT_EQ(editor.ResumeKind(1), P::FEED);
    EXPECT_EQ(editor.ResumeKind(2), P::RAMP);
    EXPECT_EQ(editor.ResumeKind(100), P::RAMP);
    CToolPathPointsArray empty;
    CPassEditor none(empty);
    EXPECT_EQ(none.ResumeKind(0), P::FEED);
}

}  // namespace
