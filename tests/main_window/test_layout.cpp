// The main window's layout table: every control lies inside its container
// and the client area, siblings never overlap, and nothing covers the trend.
#include "main_window/ssqx_layout.h"
#include "twips_rects.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using namespace ssqx_layout;

namespace {

// One control as the layout gives it: its id, the name of the frame that holds it (empty for a
// control placed straight on the client area), and its rectangle in twips.
struct Placed {
    std::string id;
    std::string parent;
    TwipsRect r;
};

// Expands each run of kPlacements into its controls. A run with first >= 0 is a control array
// whose ids carry the index, so name "T_3RW", first 1, count 3 gives T_3RW(1), T_3RW(2), T_3RW(3);
// with a negative first each control gets the bare name, so such a run with a count above one
// repeats its id, which EveryControlIsPlacedOnce reports.
std::vector<Placed> placeAll()
{
    std::vector<Placed> all;
    for (const Placement& run : kPlacements) {
        for (int i = 0; i < run.count; ++i) {
            std::string id = run.name;
            if (run.first >= 0) id += "(" + std::to_string(run.first + i) + ")";
            all.push_back({id, run.parent ? run.parent : "", layout_table::rectOf(run, i)});
        }
    }
    return all;
}

} // namespace

TEST(Layout, EveryControlFitsItsContainerAndNoSiblingsOverlap)
{
    auto all = placeAll();
    // A child is checked only against its frame's width and height, never against the frame's
    // position.
    std::map<std::string, TwipsRect> frames;
    for (const Placement& run : kPlacements)
        if (run.kind == Kind::Frame) frames[run.name] = run.rect;

    for (const auto& c : all) {
        if (c.parent.empty()) {
            EXPECT_TRUE(inside(c.r, kClientWidth, kClientHeight)) << c.id;
            EXPECT_FALSE(overlap(c.r, kTrendArea)) << c.id << " covers the trend area";
        } else {
            // ASSERT ends the test at a parent that names no frame run, before frames[c.parent]
            // could insert an empty rectangle for it.
            ASSERT_TRUE(frames.count(c.parent)) << c.id << " in unknown " << c.parent;
            const TwipsRect& f = frames[c.parent];
            EXPECT_TRUE(inside(c.r, f.Width, f.Height)) << c.id << " leaves " << c.parent;
        }
    }
    // Every pair is compared once, but only when both controls share a parent; top-level controls
    // all share the empty parent.
    for (std::size_t i = 0; i < all.size(); ++i)
        for (std::size_t j = i + 1; j < all.size(); ++j)
            if (all[i].parent == all[j].parent) {
                EXPECT_FALSE(overlap(all[i].r, all[j].r)) << all[i].id << " and " << all[j].id;
            }
}

TEST(Layout, EveryControlIsPlacedOnce)
{
    std::map<std::string, int> seen;
    for (const auto& c : placeAll())
        ++seen[c.id];
    for (const auto& [id, n] : seen)
        EXPECT_EQ(n, 1) << id;
}

// Pieces split at '|' go to indexes 0, 1, 2…; "\r\n" stays inside its piece, and any index past
// the last piece gets the last one, so indexes 3 and 8 both give "0". A run with no captions gives
// "".
TEST(Layout, CaptionsSplitAtBarsAndTheLastOneRepeats)
{
    const Placement run{.kind = Kind::Value,
                        .name = "D3XX",
                        .first = 0,
                        .count = 9,
                        .rect = {0, 0, 1, 1},
                        .step = {.dy = 1},
                        .captions = "STOP|888|Cycle times\r\n|0"};
    EXPECT_EQ(captionOf(run, 0), "STOP");
    EXPECT_EQ(captionOf(run, 1), "888");
    EXPECT_EQ(captionOf(run, 2), "Cycle times\r\n");
    EXPECT_EQ(captionOf(run, 3), "0");
    EXPECT_EQ(captionOf(run, 8), "0");
    const Placement empty{
        .kind = Kind::Text, .name = "T_3RW", .first = 1, .count = 3, .rect = {0, 0, 1, 1}};
    EXPECT_EQ(captionOf(empty, 2), "");
}
