// The main window's layout table: every control lies inside its container
// and the client area, siblings never overlap, and nothing covers the trend.
#include "main_window/ssqx_layout.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using namespace ssqx_layout;

namespace {

struct Placed {
    std::string id;
    std::string parent;
    Rect r;
};

std::vector<Placed> placeAll()
{
    std::vector<Placed> all;
    for (const Placement& run : placements()) {
        for (int i = 0; i < run.count; ++i) {
            std::string id = run.name;
            if (run.first >= 0) id += "(" + std::to_string(run.first + i) + ")";
            all.push_back({id,
                           run.parent ? run.parent : "",
                           {run.x + i * run.dx, run.y + i * run.dy, run.w, run.h}});
        }
    }
    return all;
}

bool overlap(const Rect& a, const Rect& b)
{
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

bool inside(const Rect& r, int w, int h)
{
    return r.x >= 0 && r.y >= 0 && r.x + r.w <= w && r.y + r.h <= h;
}

} // namespace

TEST(Layout, EveryControlFitsItsContainerAndNoSiblingsOverlap)
{
    auto all = placeAll();
    std::map<std::string, Rect> frames;
    for (const Placement& run : placements())
        if (run.kind == Kind::Frame) frames[run.name] = {run.x, run.y, run.w, run.h};

    for (const auto& c : all) {
        if (c.parent.empty()) {
            EXPECT_TRUE(inside(c.r, kClientWidth, kClientHeight)) << c.id;
            EXPECT_FALSE(overlap(c.r, kTrendArea)) << c.id << " covers the trend area";
        } else {
            ASSERT_TRUE(frames.count(c.parent)) << c.id << " in unknown " << c.parent;
            const Rect& f = frames[c.parent];
            EXPECT_TRUE(inside(c.r, f.w, f.h)) << c.id << " leaves " << c.parent;
        }
    }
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

TEST(Layout, CaptionsSplitAtBarsAndTheLastOneRepeats)
{
    Placement run{Kind::Value, "D3XX", 0, 9, nullptr, 0,
                  0,           1,      1, 0, 1,       "STOP|888|Cycle times\r\n|0"};
    EXPECT_EQ(captionOf(run, 0), "STOP");
    EXPECT_EQ(captionOf(run, 1), "888");
    EXPECT_EQ(captionOf(run, 2), "Cycle times\r\n");
    EXPECT_EQ(captionOf(run, 3), "0");
    EXPECT_EQ(captionOf(run, 8), "0");
    Placement empty{Kind::Text, "T_3RW", 1, 3, nullptr, 0, 0, 1, 1, 0, 1, ""};
    EXPECT_EQ(captionOf(empty, 2), "");
}
