// Seeded random sequences of the path, clip and saved-path exports, with
// coordinates that run far off the canvas now and then, against a model of
// the path's three states and the saved copy: every result as the model
// predicts it, the clip box always inside the canvas, and (under the
// sanitizers) no bad access on the way.
#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <string>

#include "canvas/canvas.h"
#include "fixtures.h"

namespace {

using vartelix::g_canvas;

class RandomPathCalls : public CanvasTest {};

TEST_F(RandomPathCalls, ResultsFollowTheStateModel) {
    constexpr int W = 48, H = 36;
    // Each seed gets its own canvas and 120 steps. The trace names the seed, so that a failing
    // sequence can be run again alone.
    for (uint32_t seed = 1; seed <= 150; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 rng(seed);
        // Gives 0 to n - 1; n must be above zero.
        auto pick = [&](int n) { return int(rng() % uint32_t(n)); };
        // One call in twelve gives a value within two of INT_MIN, one the same near INT_MAX, and
        // one a value within 100000 of zero. The rest stay within ten or so of the canvas: -10 to
        // 57 for a width of 48.
        auto coord = [&](int size) {
            switch (pick(12)) {
                case 0: return INT_MIN + pick(3);
                case 1: return INT_MAX - pick(3);
                case 2: return pick(200001) - 100000;
                default: return pick(size + 20) - 10;
            }
        };
        ASSERT_NE(BeginImage(W, H, 0xFFFFFF), 0);
        // None has no path, Open lies between begin and end, and Finished is the only state that
        // fill, stroke, clip and save can use.
        enum { None, Open, Finished } state = None;
        int points = 0;      // points of the open or finished path, roughly: 0 or more
        bool copy = false;
        for (int step = 0; step < 120; ++step) {
            HDC dc = g_canvas.dc;
            switch (pick(14)) {
                case 0:
                    // Beginning is allowed in each state and discards the path that was there.
                    EXPECT_NE(ImageBeginPath(), 0);
                    state = Open;
                    points = 0;
                    break;
                case 1:
                    // Compared before the model moves on, since ending succeeds only on an open
                    // path.
                    EXPECT_EQ(ImageEndPath() != 0, state == Open);
                    if (state == Open) state = Finished;
                    break;
                case 2: ImageCloseShape(); break;
                case 3:
                    // Aborting succeeds even when there is no path.
                    EXPECT_NE(ImageAbortPath(), 0);
                    state = None;
                    break;
                case 4:
                    ImageFillPath(rng() & 0xFFFFFF);
                    // Only a finished path is used up; an open one is still open after the failed
                    // fill.
                    if (state == Finished) state = None;
                    break;
                case 5:
                    // Three times out of four the width is 0 to 2, otherwise 0 to 11.
                    ImageStrokePath(pick(4) ? pick(3) : pick(12), rng() & 0xFFFFFF);
                    if (state == Finished) state = None;
                    break;
                case 6: {
                    // Gives -1 to 6. The valid modes run from RGN_AND, 1, to RGN_COPY, 5, so -1, 0
                    // and 6 must be refused, and a refusal leaves the path finished.
                    int mode = pick(8) - 1;
                    bool ok = state == Finished && mode >= RGN_AND && mode <= RGN_COPY;
                    EXPECT_EQ(ImageSelectClipPath(mode) != 0, ok) << "mode " << mode;
                    if (ok) state = None;
                    break;
                }
                case 7: {
                    int32_t b[4] = {-99, -99, -99, -99};
                    if (ImageGetClipBox(&b[0], &b[1], &b[2], &b[3])) {
                        // A box that is reported must hold at least one pixel and stay inside the
                        // canvas, even after a clip made from extreme coordinates.
                        EXPECT_TRUE(0 <= b[0] && b[0] < b[2] && b[2] <= W) << b[0] << " " << b[2];
                        EXPECT_TRUE(0 <= b[1] && b[1] < b[3] && b[3] <= H) << b[1] << " " << b[3];
                    } else {
                        EXPECT_EQ(b[0], -99);
                    }
                    break;
                }
                case 8: ImageResetClipRegion(); break;
                case 9: {
                    int r = ImageSavePath();
                    EXPECT_EQ(r, state == Finished && points > 0 ? 1 : 0);
                    // Never set back to false, because a refused save keeps the earlier copy.
                    if (r) copy = true;
                    break;
                }
                case 10:
                    EXPECT_EQ(ImageLoadPath(), copy ? 1 : 0);
                    if (copy) {
                        // A load replaces whatever path there was, even an open one. Without a
                        // copy it fails and the state stays as it was.
                        state = Finished;
                        points = GetPath(dc, nullptr, nullptr, 0);
                    }
                    break;
                case 11:
                    MoveToEx(dc, coord(W), coord(H), nullptr);
                    // Repeated moves without drawing count as one point. The exact number is not
                    // needed while the path is open.
                    if (state == Open) points = std::max(points, 1);
                    break;
                case 12:
                    LineTo(dc, coord(W), coord(H));
                    // Two, because a line may also bring in its starting point. This is only an
                    // estimate until the path is finished.
                    if (state == Open) points += 2;
                    break;
                case 13: {
                    POINT q[3] = {{coord(W), coord(H)}, {coord(W), coord(H)}, {coord(W), coord(H)}};
                    PolyBezierTo(dc, q, 3);
                    if (state == Open) points += 3;
                    break;
                }
            }
            // The model's state, as the platform reports it.
            int n = GetPath(dc, nullptr, nullptr, 0);
            // Checked after each step, and it ends the test, because once the model and the
            // platform disagree the later predictions mean nothing.
            ASSERT_EQ(n >= 0, state == Finished) << "step " << step;
            // Replaces the estimate with the real count, which the next ImageSavePath prediction
            // relies on.
            if (state == Finished) points = n;
        }
        // Releases the canvas, so that the next seed's BeginImage makes a new one instead of
        // refilling this one with its clip, path and copy.
        EndImage(nullptr);
        EXPECT_EQ(g_canvas.saved_points, nullptr);
    }
}

}  // namespace
