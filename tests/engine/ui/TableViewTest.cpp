/*
 * Runs a table of 80-point rows in a view 240 points high and checks its layout, cell reuse,
 * touches, scrolling and clipping. CountingSource hands out cells, from the table's queue when it
 * can, and keeps count; RecordingDelegate notes what the table reports as short strings in call
 * order. The fixture joins both to a table in a headless engine and turns gestures into touch
 * calls, each followed by a frame. Tables made in one test share the fixture's source and
 * delegate, so counts and events add up across loop passes unless cleared.
 */
#include "engine/ui/TableView.h"

#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/ui/TableViewCell.h"
#include "engine/ui/TableViewDataSource.h"
#include "engine/ui/TableViewDelegate.h"
#include "support/HeadlessEngine.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using namespace engine;

namespace {

constexpr float kFrameWidth = 320.0f;
constexpr float kFrameHeight = 480.0f;
// The table's place on the screen: 300 x 240 points with its lower-left corner at (10, 100).
const Vec2 kTablePosition{10.0f, 100.0f};
const Size kViewSize{300.0f, 240.0f};
// Three rows fill the view exactly (240 / 80), so a table resting at its top uses rows 0, 1 and 2.
const Size kCellSize{300.0f, 80.0f};

// A row: a coloured rectangle, so drawing shows where the row is.
class ColourCell : public TableViewCell {
public:
    static ColourCell* create() {
        auto* cell = new ColourCell();
        cell->init();
        cell->autorelease();
        cell->addChild(
            LayerColor::create(Color4B(200, 40, 40, 255), kCellSize.width, kCellSize.height));
        return cell;
    }
};

// Rows of one size; counts how often it builds a cell and how often the queue serves one.
class CountingSource : public TableViewDataSource {
public:
    // A test that changes this while a table exists calls reloadData() afterwards to have the
    // table take up the new count.
    ssize_t rows = 10;
    int built = 0;
    int reused = 0;
    int askedWhileQueueHadCells = 0;
    int queueRefusedWhileItHadCells = 0;
    // Rows in the order the table asked for them, repeats included.
    std::vector<ssize_t> asked;

    Size cellSizeForTable(TableView*) override { return kCellSize; }
    ssize_t numberOfCellsInTableView(TableView*) override { return rows; }
    TableViewCell* tableCellAtIndex(TableView* table, ssize_t idx) override {
        asked.push_back(idx);
        // Looked up before dequeueCell(), which may take the last cell and leave the queue empty.
        bool queueHadCells = table->getReusableCellCount() > 0;
        TableViewCell* cell = table->dequeueCell();
        if (queueHadCells && cell == nullptr) {
            ++queueRefusedWhileItHadCells;
        }
        if (cell != nullptr) {
            ++reused;
            // The source never sets an index itself: the table gives the cell its row after this
            // call returns.
            EXPECT_EQ(cell->getIdx(), TableViewCell::INVALID_INDEX)
                << "a queued cell forgets its row";
            return cell;
        }
        ++built;
        return ColourCell::create();
    }
};

class RecordingDelegate : public TableViewDelegate {
public:
    // Each entry is a word and the cell's row at the time of the call, such as "highlight 2".
    std::vector<std::string> events;
    int scrolls = 0;

    void tableCellTouched(TableView*, TableViewCell* cell) override { record("touched", cell); }
    void tableCellHighlight(TableView*, TableViewCell* cell) override { record("highlight", cell); }
    void tableCellUnhighlight(TableView*, TableViewCell* cell) override {
        record("unhighlight", cell);
    }
    void tableCellWillRecycle(TableView*, TableViewCell* cell) override { record("recycle", cell); }
    void scrollViewDidScroll(ScrollView*) override { ++scrolls; }

    // Leaves out the recycling entries, which reloads and scrolling mix in among the touches.
    std::vector<std::string> touchEvents() const {
        std::vector<std::string> result;
        for (const std::string& e : events) {
            // Searching backwards from position 0 can match only there, so this asks whether the
            // entry starts with "recycle".
            if (e.rfind("recycle", 0) != 0)
                result.push_back(e);
        }
        return result;
    }

private:
    void record(const char* what, TableViewCell* cell) {
        events.push_back(std::string(what) + " " + std::to_string(cell->getIdx()));
    }
};

// A headless frame of 320 x 480 pixels showing 320 x 480 points, running one scene; touches
// go in through the view's input queue and the real dispatch path.
class TableViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_scene = Scene::create();
        m_engine.run(m_scene);
    }

    // The frame run here lets the table build its first cells, so callers can look at rows at
    // once. The row count has to be set before the call or be followed by a reload.
    TableView* addTable() {
        TableView* table = TableView::create(&m_source, kViewSize);
        table->setDelegate(&m_delegate);
        table->setPosition(kTablePosition);
        m_scene->addChild(table);
        m_engine.step();
        return table;
    }

    void began(const Vec2& point) {
        m_engine.touchBegan(point);
        m_engine.step();
    }
    void moved(const Vec2& point) {
        m_engine.touchMoved(point);
        m_engine.step();
    }
    void ended(const Vec2& point) {
        m_engine.touchEnded(point);
        m_engine.step();
    }

    // Drags from `from` by `by` points in short steps, one a frame, and lets go.
    void drag(const Vec2& from, const Vec2& by, int steps = 10) {
        began(from);
        for (int i = 1; i <= steps; ++i) {
            // With the default 10 steps a drag of 100 points moves 10 a frame. The last step
            // already reaches the end point, so letting go adds no movement.
            moved(from + by * (static_cast<float>(i) / steps));
        }
        ended(from + by);
    }

    // The screen point in the middle of row `row` while the table shows its top.
    Vec2 rowCentre(int row) const {
        // y grows upwards, so higher rows have smaller y: row 0 is centred at 100 + 240 - 40 =
        // 300, row 1 at 220 and row 2 at 140.
        return {kTablePosition.x + 150.0f,
                kTablePosition.y + kViewSize.height - kCellSize.height * (row + 0.5f)};
    }

    std::set<ssize_t> rowsInUse(TableView* table) const {
        // A set, so that comparisons do not depend on the order in which the table keeps its
        // cells.
        std::set<ssize_t> rows;
        for (TableViewCell* cell : table->getCellsInUse())
            rows.insert(cell->getIdx());
        return rows;
    }

    testsupport::HeadlessEngine m_engine{Size(kFrameWidth, kFrameHeight),
                                         Size(kFrameWidth, kFrameHeight)};
    Scene* m_scene = nullptr;
    CountingSource m_source;
    RecordingDelegate m_delegate;
};

TEST_F(TableViewTest, ContentIsRowsTimesCellHeight) {
    struct Case {
        ssize_t rows;
        float height;
    } cases[] = {{10, 800.0f}, {1, 80.0f}, {0, 0.0f}, {250, 20000.0f}};
    // One table goes through all the cases, so shrinking to no rows and growing again from none
    // are covered too.
    TableView* table = addTable();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows);
        m_source.rows = c.rows;
        table->reloadData();
        EXPECT_FLOAT_EQ(table->getContentSize().height, c.height);
        EXPECT_FLOAT_EQ(table->getContainer()->getContentSize().height, c.height);
        EXPECT_EQ(table->getNumberOfCells(), c.rows);
    }
}

TEST_F(TableViewTest, ZeroRowsNeverAskForACell) {
    m_source.rows = 0;
    TableView* table = addTable();
    drag(rowCentre(0), Vec2(0.0f, 60.0f));
    // Leaves time for a glide or spring-back after the drag, which must not ask for cells either.
    m_engine.step(30);
    EXPECT_TRUE(m_source.asked.empty());
    EXPECT_TRUE(table->getCellsInUse().empty());
    EXPECT_TRUE(m_delegate.touchEvents().empty());
}

TEST_F(TableViewTest, RowZeroIsAtTheTopOfTheView) {
    // Ten rows overfill the view; two take up only 160 of its 240 points and must still hang from
    // the top, with the gap below them.
    for (ssize_t rows : {10, 2}) {
        SCOPED_TRACE(rows);
        m_source.rows = rows;
        TableView* table = addTable();
        TableViewCell* first = table->cellAtIndex(0);
        ASSERT_NE(first, nullptr);
        // The cell's own origin is its lower-left corner, so its top is at its height. On the
        // screen this must come to (10, 340).
        Vec2 topLeft = first->convertToWorldSpace(Vec2(0.0f, kCellSize.height));
        EXPECT_FLOAT_EQ(topLeft.x, kTablePosition.x);
        EXPECT_FLOAT_EQ(topLeft.y, kTablePosition.y + kViewSize.height);
        EXPECT_EQ(rowsInUse(table),
                  (rows == 10 ? std::set<ssize_t>{0, 1, 2} : std::set<ssize_t>{0, 1}))
            << "only the rows in view are built";
        EXPECT_EQ(table->cellAtIndex(1)->getPositionY() + kCellSize.height, first->getPositionY())
            << "row 1 sits right below row 0";
        table->removeFromParent();
    }
}

TEST_F(TableViewTest, ScrollingALongListReusesCells) {
    m_source.rows = 100;
    TableView* table = addTable();
    // From the top to the bottom of 8000 points of rows, 7 points at a time.
    for (float y = table->minContainerOffset().y; y <= 0.0f; y += 7.0f) {
        // Steps of 7 are far shorter than a row, so no row can pass through the view unseen.
        table->setContentOffset(Vec2(0.0f, y));
    }
    // The loop runs from 240 - 8000 = -7760 and its last stop is -4, so the very end has to be set
    // separately.
    table->setContentOffset(Vec2(0.0f, 0.0f));

    EXPECT_EQ(rowsInUse(table), (std::set<ssize_t>{97, 98, 99}));
    std::set<ssize_t> shown(m_source.asked.begin(), m_source.asked.end());
    EXPECT_EQ(shown.size(), 100u) << "every row was handed out on the way";
    EXPECT_LE(m_source.built, 4) << "at most the rows in view, plus one half-way in";
    // Every request was met either by a new cell or by one from the queue.
    EXPECT_EQ(m_source.built + m_source.reused, static_cast<int>(m_source.asked.size()));
    EXPECT_EQ(m_source.queueRefusedWhileItHadCells, 0);
    int recycled = 0;
    for (const std::string& e : m_delegate.events) {
        EXPECT_EQ(e.find("recycle -1"), std::string::npos) << "recycled cells still know their row";
        recycled += e.rfind("recycle", 0) == 0 ? 1 : 0;
    }
    // Every cell handed out has either been recycled since or is still in use; a difference would
    // mean a cell lost or reported twice.
    EXPECT_EQ(recycled + static_cast<int>(table->getCellsInUse().size()),
              static_cast<int>(m_source.asked.size()));
    EXPECT_GT(m_delegate.scrolls, 0);
}

TEST_F(TableViewTest, ReloadRecyclesTheRowsInUseAndReusesTheirCells) {
    TableView* table = addTable();
    ASSERT_EQ(m_source.built, 3);
    // Drops what was recorded during set-up, so the three events counted below can only come from
    // the reload.
    m_delegate.events.clear();
    m_source.rows = 5;
    table->reloadData();
    EXPECT_EQ(m_delegate.events.size(), 3u);
    EXPECT_EQ(m_source.built, 3) << "the cells came back from the queue";
    EXPECT_EQ(rowsInUse(table), (std::set<ssize_t>{0, 1, 2}));
    EXPECT_FLOAT_EQ(table->getContentSize().height, 400.0f);
}

TEST_F(TableViewTest, TapOnARowHighlightsAndTouchesIt) {
    addTable();
    began(rowCentre(2));
    EXPECT_EQ(m_delegate.touchEvents(), std::vector<std::string>{"highlight 2"});
    // A move of 3 and 2 points has to stay below what the table takes for a drag, or the tap would
    // be lost.
    moved(rowCentre(2) + Vec2(3.0f, 2.0f));  // a finger's wobble
    ended(rowCentre(2) + Vec2(3.0f, 2.0f));
    EXPECT_EQ(m_delegate.touchEvents(),
              (std::vector<std::string>{"highlight 2", "unhighlight 2", "touched 2"}));
}

// Screens react to a tap by reloading the list or by closing it; either may happen inside
// the delegate's call, while the table is still handling the touch.
class ReactingDelegate : public RecordingDelegate {
public:
    bool closes = false;
    void tableCellTouched(TableView* table, TableViewCell* cell) override {
        // Recorded before reacting, because the entry reads the cell's row, and a reload recycles
        // the cell and makes it forget that row.
        RecordingDelegate::tableCellTouched(table, cell);
        if (closes) {
            table->removeFromParent();
        } else {
            table->reloadData();
        }
    }
};

TEST_F(TableViewTest, ATapMayReloadOrCloseTheTable) {
    for (bool closes : {false, true}) {
        SCOPED_TRACE(closes ? "closes" : "reloads");
        // The delegate lives for one pass only, so the table has to leave the scene before the
        // pass ends: closing does that by itself, the reloading case does it below.
        ReactingDelegate delegate;
        delegate.closes = closes;
        TableView* table = addTable();
        table->setDelegate(&delegate);
        m_engine.tap(rowCentre(1));
        // Further frames give a touch or cell left over from the reaction the chance to show
        // itself.
        m_engine.step(10);
        EXPECT_EQ(delegate.touchEvents(),
                  (std::vector<std::string>{"highlight 1", "unhighlight 1", "touched 1"}));
        if (closes) {
            EXPECT_EQ(m_scene->getChildrenCount(), 0u);
        } else {
            EXPECT_EQ(rowsInUse(table), (std::set<ssize_t>{0, 1, 2}));
            table->removeFromParent();
        }
    }
}

TEST_F(TableViewTest, ADragScrollsInsteadOfTouching) {
    TableView* table = addTable();
    Vec2 before = table->getContentOffset();
    drag(rowCentre(1), Vec2(0.0f, 100.0f));
    // The row lights up when the finger lands and goes dark once the movement counts as a drag;
    // "touched" must not follow.
    EXPECT_EQ(m_delegate.touchEvents(), (std::vector<std::string>{"highlight 1", "unhighlight 1"}));
    // The offset starts at 240 - 800 = -560. It may be beyond -460 already, since the table can
    // glide on after the release.
    EXPECT_GE(table->getContentOffset().y, before.y + 100.0f) << "content follows the finger up";
    EXPECT_TRUE(table->cellAtIndex(3) != nullptr) << "row 3 came into view";

    m_engine.step(120);
    EXPECT_FALSE(table->isScrolling()) << "the glide ends";
    Vec2 offset = table->getContentOffset();
    EXPECT_GE(offset.y, table->minContainerOffset().y);
    EXPECT_LE(offset.y, table->maxContainerOffset().y);
}

TEST_F(TableViewTest, DraggingPastAnEndSpringsBack) {
    for (bool bounceable : {true, false}) {
        SCOPED_TRACE(bounceable ? "bounceable" : "stiff");
        TableView* table = addTable();
        table->setBounceable(bounceable);
        float top = table->minContainerOffset().y;
        // Done by hand instead of with drag(), because the stretch has to be measured while the
        // finger is still down.
        began(rowCentre(1));
        for (int i = 1; i <= 5; ++i)
            moved(rowCentre(1) - Vec2(0.0f, 12.0f * i));
        if (bounceable) {
            EXPECT_LT(table->getContentOffset().y, top) << "stretched past the top while held";
        } else {
            // The table already rests at its top, so without bouncing a downward drag has nowhere
            // to go.
            EXPECT_FLOAT_EQ(table->getContentOffset().y, top);
        }
        ended(rowCentre(1) - Vec2(0.0f, 60.0f));
        // Time enough for the spring-back to end, after which both kinds must rest exactly at the
        // top.
        m_engine.step(60);
        EXPECT_FLOAT_EQ(table->getContentOffset().y, top);
        EXPECT_TRUE(table->cellAtIndex(0) != nullptr);
        table->removeFromParent();
        m_engine.step();
    }
}

TEST_F(TableViewTest, TouchesOutsideTheViewAreLeftAlone) {
    TableView* table = addTable();
    Vec2 before = table->getContentOffset();
    // The view spans x 10 to 310 and y 100 to 340, so these points lie below, above and to the
    // right of it. The first drag ends at y 110, inside the view: what counts is where a touch
    // began.
    for (Vec2 outside : {Vec2(160.0f, 60.0f), Vec2(160.0f, 400.0f), Vec2(315.0f, 200.0f)}) {
        drag(outside, Vec2(0.0f, 50.0f));
    }
    EXPECT_EQ(table->getContentOffset(), before);
    EXPECT_TRUE(m_delegate.touchEvents().empty());
}

TEST_F(TableViewTest, DrawingStaysInsideTheView) {
    m_source.rows = 50;
    TableView* table = addTable();
    // Far from both ends of the 4000 points of rows, so that there are rows beyond the upper and
    // the lower edge for the clipping to cut off.
    table->setContentOffset(Vec2(0.0f, -1000.0f));
    m_engine.step();
    auto red = [&](float x, float y) {
        Color4B pixel = m_engine.pixelAt(Vec2(x, y));
        // The rows' colour (200, 40, 40) passes with room to spare on both limits.
        return pixel.r > 150 && pixel.g < 100;
    };
    EXPECT_TRUE(red(160, 220)) << "rows inside the view are drawn";
    EXPECT_FALSE(red(160, 345)) << "rows above the view are clipped";
    EXPECT_FALSE(red(160, 90)) << "rows below the view are clipped";
}

}  // namespace
