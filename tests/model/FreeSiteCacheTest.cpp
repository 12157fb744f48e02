// The free-site cache, compared with the direct search after every change.
#include "tests/support/BoardBuilders.h"

#include "addin/model/CompChanges.h"
#include "addin/model/FreeSiteCache.h"
#include "addin/model/Legality.h"
#include "addin/model/Placement.h"

#include <gtest/gtest.h>

#include <sstream>
#include <utility>

using namespace tarnvell;
using namespace model_test;

namespace {

class FreeSiteCache : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        SetFreeSiteCacheEnabled(true);
        SetFreeSiteReportsChecked(true);
        ResetFreeSiteCacheStats();
    }
    void TearDown() override {
        EXPECT_EQ(FreeSiteCacheStats().Unreported, 0u) << "every change was reported";
        SetFreeSiteReportsChecked(false);
        SetFreeSiteChangeReports(true);
        SmallCompClearance = LargeCompClearance = 0;
        SetFreeSiteCacheEnabled(true);
        ModelTest::TearDown();
    }
};

// Writes the sites in list order, so two results are equal only if their order matches as well as
// their rectangles and sides.
std::string Text(const vcl::TList& sites) {
    std::ostringstream out;
    for (TFreeSiteRec* s : Items<TFreeSiteRec>(sites))
        out << s->Rect.x1 << "," << s->Rect.y1 << "," << s->Rect.x2 << "," << s->Rect.y2 << "/" << s->Side << ";";
    return out.str();
}

// The cached and the direct form over CompList, as text.
std::string Cached(int32_t side, int32_t margin) {
    vcl::TList sites;
    FindFreeSites(sites, *CompList, side, margin);
    std::string text = Text(sites);
    ClearRecordList<TFreeSiteRec>(sites);
    return text;
}

// Makes the reference answer, and leaves the cache's state out of the comparison.
std::string Direct(int32_t side, int32_t margin) {
    vcl::TList sites;
    FindFreeSitesDirect(sites, *CompList, side, margin);
    std::string text = Text(sites);
    ClearRecordList<TFreeSiteRec>(sites);
    return text;
}

// The sites at least width wide and height high as ForEachHolding gives
// them and as a look at every one does, as text.
std::pair<std::string, std::string> Holding(int32_t side, int32_t margin, int64_t width, int64_t height) {
    TFreeSiteView view;
    EXPECT_TRUE(CachedFreeSites(view, side, margin));
    std::ostringstream held, every;
    auto put = [&](std::ostringstream& out, const TFreeSiteRec& s) {
        if (int64_t{s.Rect.x2} - s.Rect.x1 >= width && int64_t{s.Rect.y2} - s.Rect.y1 >= height)
            out << s.Rect.x1 << "," << s.Rect.y1 << "," << s.Rect.x2 << "," << s.Rect.y2 << ";";
    };
    view.ForEachHolding(width, height, [&](const TFreeSiteRec& s) { put(held, s); });
    view.ForEach([&](const TFreeSiteRec& s) { put(every, s); });
    return {held.str(), every.str()};
}

// Sizes at and one unit either side of a site's and of powers of two, and
// beyond the limits.
void ExpectHoldingAsEvery(int32_t side, int32_t margin, std::mt19937& random) {
    vcl::TList sites;
    FindFreeSitesDirect(sites, *CompList, side, margin);
    for (int k = 0; k < 6 && sites.Count() > 0; ++k) {
        const TRectangle r = sites.At<TFreeSiteRec>(static_cast<int>(random() % uint32_t(sites.Count())))->Rect;
        const int64_t d = static_cast<int64_t>(random() % 3) - 1;
        const int64_t power = (int64_t{1} << (random() % 15)) + d;
        const std::pair<int64_t, int64_t> sizes[] = {
            {int64_t{r.x2} - r.x1 + d, int64_t{r.y2} - r.y1}, {int64_t{r.x2} - r.x1, int64_t{r.y2} - r.y1 + d},
            {power, int64_t{r.y2} - r.y1}, {power, power}, {0, power}, {int64_t{1} << 33, 1}};
        for (const auto& [w, h] : sizes) {
            const auto [held, every] = Holding(side, margin, w, h);
            ASSERT_EQ(held, every) << "at least " << w << " x " << h;
        }
    }
    ClearRecordList<TFreeSiteRec>(sites);
}

// The changes the placement and the user make between two searches, a few
// components at a time, many of them exactly at or one unit from the edge of
// a site or of a neighbour's clearance.
class Changes {
public:
    // The generator is held by reference and shared with the board generation, so one seed fixes
    // the whole run. It must outlive this object.
    Changes(std::mt19937& random, int32_t size) : random_(random), size_(size) {}

    int32_t Pick(int32_t lo, int32_t hi) { return lo + static_cast<int32_t>(random_() % uint32_t(hi - lo + 1)); }
    TCompRec* AnyComp() { return CompList->At<TCompRec>(Pick(0, CompList->Count() - 1)); }
    // Keeps rotation and side, and leaves the Placed flag alone: callers decide whether to set it.
    void Move(TCompRec* c, int32_t x, int32_t y) { PlaceComponent(c, x, y, c->Rotation, c->Bottom); }

    // One change; its name, for the message of a failure.
    std::string Apply(int32_t side, int32_t margin) {
        TCompRec* c = AnyComp();
        const int32_t r = Pick(0, 99);
        if (r < 12) {
            SetCompPlaced(c, 0);
            return "unplace";
        }
        if (r < 20) {
            SetCompPlaced(c, 1);
            return "place where it is";
        }
        if (r < 28) {
            PlaceComponent(c, c->X, c->Y, c->Rotation, !c->Bottom);
            return "flip";
        }
        if (r < 36) {
            Move(c, Pick(0, size_), Pick(0, size_));
            SetOnBoard(c);
            return "move on the board";
        }
        if (r < 41) {
            Move(c, Pick(-size_, -size_ / 5), Pick(0, size_));
            if (Pick(0, 1)) SetOnBoard(c);
            return "move off the board";
        }
        if (r < 48) {
            const int32_t rotation = Pick(0, 3) ? 90 * Pick(0, 3) : Pick(1, 359);
            PlaceComponent(c, c->X, c->Y, rotation, c->Bottom);
            return "rotate";
        }
        if (r < 51) return Clearances();
        if (r < 53) return KeepOuts();
        if (r < 54) {
            BoardRect = TRectangle{Pick(-20, 20), Pick(-20, 20), size_ + Pick(-20, 20), size_ + Pick(-20, 20)};
            return "board";
        }
        if (r < 75) return Beside(c, AnyComp(), margin);
        if (r < 96) return IntoSite(c, side, margin);
        return "nothing";
    }

private:
    // A rule changed, reported as every rule's writer reports it.
    std::string Clearances() {
        NoteRulesChanged();
        switch (Pick(0, 4)) {
            case 0: LargeCompClearance = Pick(0, size_ / 100); return "large clearance";
            case 1: SmallCompClearance = Pick(0, size_ / 200); return "small clearance";
            case 2: {
                auto* fp = FootprintList->At<TFootprintRec>(Pick(0, FootprintList->Count() - 1));
                fp->RuleClear = Pick(0, 1) ? 0 : Pick(1, size_ / 50);
                return "footprint clearance";
            }
            case 3: CompClassList->At<TCompClassRec>(0)->Clear = Pick(0, size_ / 60); return "class clearance";
            default: {
                TCompRec* c = AnyComp();
                if (Pick(0, 1))
                    c->ClassIndex = c->ClassIndex == 0 ? -1 : 0;
                else
                    c->DecouplingMember = c->DecouplingMember ? 0 : 1;
                return "class of a component";
            }
        }
    }

    std::string KeepOuts() {
        const int count = KeepOutList->Count();
        if (count > 0 && Pick(0, 2) == 0) {
            KeepOutList->Delete(Pick(0, count - 1));
            return "keep-out removed";
        }
        if (count > 0 && Pick(0, 1)) {
            auto* o = KeepOutList->At<TObstacleRec>(Pick(0, count - 1));
            o->Rect.x1 += Pick(-5, 5);
            o->Rect.y2 += Pick(-5, 5);
            // A keep-out can be as thin as 0 units, so shifting x1 or y2 by up to 5 may swap its
            // corners; they are put in order again.
            OrderRect(o->Rect);
            return "keep-out moved";
        }
        auto* o = NewRecord<TObstacleRec>();
        const int32_t x = Pick(0, size_), y = Pick(0, size_);
        o->Rect = TRectangle{x, y, x + Pick(0, size_ / 20), y + Pick(0, size_ / 20)};
        KeepOutList->Add(o);
        return "keep-out added";
    }

    // c put beside the grown rectangle of p, from one unit inside it to two
    // units away, on one of its four sides.
    std::string Beside(TCompRec* c, TCompRec* p, int32_t margin) {
        if (c == p) return "nothing";
        const TRectangle g = GrowRect(p->Rect, ExtraClearance(p, margin) + ExtraClearance(c, margin));
        const int32_t d = Pick(-1, 2);
        const TRectangle& r = c->Rect;
        int32_t dx = 0, dy = 0;
        switch (Pick(0, 3)) {
            case 0: dx = g.x2 + d - r.x1; dy = Pick(g.y1 - (r.y2 - r.y1), g.y2) - r.y1; break;
            case 1: dx = g.x1 - d - r.x2; dy = Pick(g.y1 - (r.y2 - r.y1), g.y2) - r.y1; break;
            case 2: dy = g.y2 + d - r.y1; dx = Pick(g.x1 - (r.x2 - r.x1), g.x2) - r.x1; break;
            default: dy = g.y1 - d - r.y2; dx = Pick(g.x1 - (r.x2 - r.x1), g.x2) - r.x1; break;
        }
        Move(c, c->X + dx, c->Y + dy);
        SetCompPlaced(c, 1);
        return "beside another";
    }

    // c at a corner of one of the free sites, give or take a unit, as the
    // automatic placement puts it.
    std::string IntoSite(TCompRec* c, int32_t side, int32_t margin) {
        vcl::TList sites;
        FindFreeSitesDirect(sites, *CompList, side, margin);
        const TRectangle s = sites.At<TFreeSiteRec>(Pick(0, sites.Count() - 1))->Rect;
        ClearRecordList<TFreeSiteRec>(sites);
        const TRectangle r = GrowRect(c->Rect, margin);
        const int32_t jx = Pick(-1, 1), jy = Pick(-1, 1);
        const int32_t dx = (Pick(0, 1) ? s.x1 - r.x1 : s.x2 - r.x2) + jx;
        const int32_t dy = (Pick(0, 1) ? s.y1 - r.y1 : s.y2 - r.y2) + jy;
        Move(c, c->X + dx, c->Y + dy);
        SetCompPlaced(c, 1);
        return "into a site";
    }

    std::mt19937& random_;
    int32_t size_;
};

// With the reports of changes and with the checked form that compares every
// component on every call.
TEST_F(FreeSiteCache, GivesTheDirectSitesAfterEveryChange) {
    for (const bool reports : {true, false}) {
        SCOPED_TRACE(reports ? "reports" : "every component compared");
        SetFreeSiteChangeReports(reports);
        ResetFreeSiteCacheStats();
        const int32_t size = 10000;
        // Sides and margins asked for in turn, as many as the cache keeps, so
        // that each cache sees the changes of several steps at once.
        const std::pair<int32_t, int32_t> queries[] = {{SideTop, 0}, {SideBottom, 40}, {SideBoth, 25}};
        for (int board = 0; board < 4; ++board) {
            model_test::FreshModel();
            std::mt19937 random(4242 + board);
            GenerateBoard(random, 150 + 100 * board, size);
            Changes changes(random, size);
            std::string history;
            for (int step = 0; step < 300; ++step) {
                const auto [side, margin] = queries[changes.Pick(0, 2)];
                const int count = changes.Pick(0, 3) ? 1 : changes.Pick(2, 6);
                for (int k = 0; k < count; ++k) history += changes.Apply(side, margin) + ", ";
                const auto [s, m] = queries[changes.Pick(0, 2)];
                ASSERT_EQ(Cached(s, m), Direct(s, m))
                    << "board " << board << ", step " << step << ", side " << s << ", margin " << m << ", after "
                    << history.substr(history.size() > 400 ? history.size() - 400 : 0);
                if (step % 10 == 0) ExpectHoldingAsEvery(s, m, random);
                if (step % 5 == 0) {
                    ASSERT_TRUE(FreeSiteCacheHolds(s, m)) << "board " << board << ", step " << step;
                }
            }
        }
        const TFreeSiteCacheStats st = FreeSiteCacheStats();
        EXPECT_GT(st.Calls, 1000u);
        EXPECT_LT(st.FullRecomputes * 4, st.Calls) << "most calls recompute only some sites";
        EXPECT_LT(st.Recomputed * 4, st.Edges * 3) << "many sites are kept from call to call";
        EXPECT_GT(st.Widened, 0u) << "some sites are recomputed from their widened rectangle";
        EXPECT_EQ(st.Unreported, 0u) << "every change was reported";
    }
}

// Obstacles whose edges lie one unit apart decide by their order which of
// them stops a site, so a change far beyond a site's edge can still move it;
// and a margin never asked for starts from the cache of another margin.
TEST_F(FreeSiteCache, FollowsObstaclesOneUnitApartAndNewMargins) {
    const int32_t size = 10000;
    for (int board = 0; board < 3; ++board) {
        model_test::FreshModel();
        std::mt19937 random(977 + board);
        GenerateBoard(random, 120, size);
        Changes changes(random, size);
        std::string history;
        for (int step = 0; step < 150; ++step) {
            const int32_t side = step % 3 == 0 ? SideBoth : SideTop;
            const int32_t margin = std::max(0, 240 - 20 * (step / 6)) + (step % 2);
            std::string what;
            if (changes.Pick(0, 2) == 0) {
                // A stack above c, the later ones in the list one unit nearer.
                TCompRec* c = changes.AnyComp();
                const TRectangle g = GrowRect(c->Rect, ExtraClearance(c, margin));
                const int32_t base = g.y2 + changes.Pick(1, 300);
                for (int k = 0, stacked = 0; k < CompList->Count() && stacked < 4; ++k) {
                    TCompRec* p = CompList->At<TCompRec>(k);
                    if (p == c || changes.Pick(0, 9) != 0) continue;
                    const TRectangle r = p->Rect;
                    const int32_t grown = ExtraClearance(p, margin) + ExtraClearance(c, margin);
                    changes.Move(p, p->X + (g.x1 + changes.Pick(0, 3)) - r.x1, p->Y + (base - stacked) - (r.y1 - grown));
                    SetCompPlaced(p, 1);
                    ++stacked;
                }
                what = "stack";
            } else {
                what = changes.Apply(side, margin);
            }
            history += what + ", ";
            ASSERT_EQ(Cached(side, margin), Direct(side, margin))
                << "board " << board << ", step " << step << ", side " << side << ", margin " << margin << ", after "
                << history.substr(history.size() > 400 ? history.size() - 400 : 0);
            ASSERT_TRUE(FreeSiteCacheHolds(side, margin)) << "board " << board << ", step " << step << ", after " << what;
        }
    }
}

// Beside the part, p1 cuts the site above it and p2, one unit nearer and
// later in the list, comes to lie just at the cut edge without cutting. A
// third part b, one unit nearer still, cuts inside the edge: the site then
// ends at b, and its horizon runs on through p2 and p1, so that b leaving
// again gives back the old site. On the low and the high side, with the
// axes as they are and swapped (the site beside the part).
TEST_F(FreeSiteCache, KeepsTheHorizonBehindANewNearestObstacle) {
    for (const bool swapped : {false, true})
        for (const bool high : {false, true}) {
            SCOPED_TRACE(std::string(swapped ? "beside" : "above") + (high ? ", high side" : ", low side"));
            FreshModel();
            BoardRect = TRectangle{0, 0, 10000, 10000};
            SetDefaultRule();
            SmallCompClearance = LargeCompClearance = 0;
            // (u, v): u across the site, v along it; the part spans 5000..5100 in both.
            auto at = [&](int32_t u, int32_t v) {
                if (high) u = 10100 - u;
                return swapped ? TIntPoint{v, u} : TIntPoint{u, v};
            };
            TFootprintRec* part = MakeFootprint("P", TRectangle{-50, -50, 50, 50}, {{-20, 0}, {20, 0}});
            TFootprintRec* strip = swapped ? MakeFootprint("S", TRectangle{-10, -50, 10, 50}, {{0, -20}, {0, 20}})
                                           : MakeFootprint("S", TRectangle{-50, -10, 50, 10}, {{-20, 0}, {20, 0}});
            auto make = [&](const char* name, TFootprintRec* fp, int32_t u, int32_t v) {
                const TIntPoint p = at(u, v);
                return MakeComp(name, fp, p.x, p.y);
            };
            make("C", part, 5050, 5050);
            make("P1", strip, 4849, 5210);  // its far edge across at 4899
            make("P2", strip, 4850, 5210);
            TCompRec* b = make("B", strip, 4851, 5210);
            SetCompPlaced(b, 0);
            for (const int placed : {0, 1, 0}) {
                SetCompPlaced(b, static_cast<uint8_t>(placed));
                EXPECT_EQ(Cached(SideBoth, 0), Direct(SideBoth, 0)) << "b placed " << placed;
                EXPECT_TRUE(FreeSiteCacheHolds(SideBoth, 0)) << "b placed " << placed;
            }
        }
}

TEST_F(FreeSiteCache, DeclinesCoordinatesNearTheLimits) {
    std::mt19937 random(77);
    GenerateBoard(random, 60, 10000);
    EXPECT_EQ(Cached(SideBoth, 10), Direct(SideBoth, 10));
    TCompRec* far = CompList->At<TCompRec>(3);
    PlaceComponent(far, 1500000000, 0, 0, false);
    SetCompPlaced(far, 1);
    std::vector<TFreeSiteRec> sites;
    EXPECT_FALSE(AppendCachedFreeSites(sites, SideBoth, 10));
    EXPECT_TRUE(sites.empty());
    EXPECT_EQ(Cached(SideBoth, 10), Direct(SideBoth, 10)) << "the direct form answers";
    PlaceComponent(far, 5000, 5000, 0, false);
    EXPECT_TRUE(AppendCachedFreeSites(sites, SideBoth, 10));
    EXPECT_EQ(Cached(SideBoth, 10), Direct(SideBoth, 10));
}

// Another list of CompList's components reads their sites from the cache,
// in its own order and with its repeats; a list with a component that is
// not in CompList, or the cache off, takes the direct form.
TEST_F(FreeSiteCache, OtherListsReadTheCacheUnlessTheyHoldOthers) {
    std::mt19937 random(78);
    GenerateBoard(random, 40, 10000);
    vcl::TList some;
    for (int i = CompList->Count() - 1; i >= 0; i -= 3) some.Add(CompList->At<TCompRec>(i));
    some.Add(CompList->At<TCompRec>(CompList->Count() - 1));
    auto expectDirect = [&](const vcl::TList& list, uint64_t calls) {
        vcl::TList a, b;
        FindFreeSites(a, list, SideTop, 0);
        FindFreeSitesDirect(b, list, SideTop, 0);
        EXPECT_EQ(Text(a), Text(b));
        EXPECT_EQ(FreeSiteCacheStats().Calls, calls);
        ClearRecordList<TFreeSiteRec>(a);
        ClearRecordList<TFreeSiteRec>(b);
    };
    expectDirect(some, 1);
    SetCompPlaced(some.At<TCompRec>(0), 0);
    expectDirect(some, 2);
    TCompRec stranger = *some.At<TCompRec>(1);
    some.Add(&stranger);
    expectDirect(some, 2);
    SetFreeSiteCacheEnabled(false);
    EXPECT_EQ(Cached(SideTop, 0), Direct(SideTop, 0));
    EXPECT_EQ(FreeSiteCacheStats().Calls, 2u);
}

}  // namespace
