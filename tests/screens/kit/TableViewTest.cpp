/*
 * Runs a TableView inside a TableLayer in a headless engine and checks its layout, scrolling, cell
 * reuse and touches. show() makes the engine and the layer; the layer makes the table and serves
 * as its builder and delegate, handing out ProbeCells that it also notes in made. The cells record
 * the rows they were updated for, so a test can tell afterwards which rows were shown and how few
 * cells that took. Touches and recycling are checked both in the cells and in the captured log.
 */
#include "screens/TableView.h"

#include "engine/scene/Scene.h"
#include "screens/TableLayer.h"
#include "screens/TableRowCell.h"
#include "support/HeadlessEngine.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

namespace {

// A row that records the calls it gets.
class ProbeCell : public TableRowCell {
public:
    static ProbeCell* create() {
        auto* cell = new ProbeCell();
        cell->init();
        cell->autorelease();
        return cell;
    }

    // One cell serves many rows over time, so the whole history is kept; the last entry is the row
    // it was most recently given.
    void updateCell(int& index) override { updates.push_back(index); }
    void onCellTouched() override { ++touched; }
    void onCellHighlight() override { ++highlighted; }
    void onCellUnhighlight() override { ++unhighlighted; }
    void onCellWillRecycle() override { ++recycled; }

    std::vector<int> updates;
    int touched = 0;
    int highlighted = 0;
    int unhighlighted = 0;
    int recycled = 0;
};

// The table: 300 x 400 points at (10, 40), so its top edge is at y = 440.
constexpr engine::Vec2 kTablePosition{10.0f, 40.0f};
constexpr engine::Size kViewSize{300.0f, 400.0f};
constexpr engine::Size kCellSize{300.0f, 80.0f};
constexpr float kTableTop = 440.0f;

// A concrete table screen, built as one is meant to be: its table made in addTables() with
// itself as builder and delegate.
class ProbeTableLayer : public TableLayer {
public:
    static ProbeTableLayer* create(int rows) {
        auto* layer = new ProbeTableLayer();
        // Set before the init, because addTables() passes it to the table factory.
        layer->m_rows = rows;
        layer->autorelease();
        layer->initWithBackground("");
        return layer;
    }

    void addTables() override {
        TableLayer::addTables();
        table = gameview::ext::TableView::create(kViewSize, m_rows, engine::Vec2::ZERO, kCellSize,
                                                 this);
        // Read before the table has a delegate or a parent, to show that the factory alone
        // computes the size.
        contentSizeBeforeLoad = table->getContentSize();
        table->setDelegate(this);
        table->addToParent(this, kTablePosition);
    }

    TableRowCell* createTableCell(int& index) override {
        // Reused cells do not come through here, so the length of builds is the number of cells
        // made, not of rows shown.
        builds.push_back(index);
        ProbeCell* cell = ProbeCell::create();
        made.push_back(cell);
        return cell;
    }

    // Null when the row has no cell. The cast is valid because createTableCell() hands out nothing
    // but ProbeCells.
    ProbeCell* cellShowing(ssize_t row) const {
        return static_cast<ProbeCell*>(table->cellAtIndex(row));
    }

    gameview::ext::TableView* table = nullptr;
    engine::Size contentSizeBeforeLoad;
    std::vector<int> builds;
    std::vector<ProbeCell*> made;  // kept alive by the table (in use or queued)

private:
    int m_rows = 0;
};

class TableViewTest : public ::testing::Test {
protected:
    ProbeTableLayer* show(int rows) {
        testsupport::HeadlessEngine::Options options;
        options.frame = {320.0f, 480.0f};
        options.design = {320.0f, 480.0f};
        m_engine = std::make_unique<testsupport::HeadlessEngine>(options);
        engine::Scene* scene = engine::Scene::create();
        ProbeTableLayer* layer = ProbeTableLayer::create(rows);
        scene->addChild(layer);
        m_engine->run(scene);
        return layer;
    }

    // Every row the table has ever handed out, from the cells' own records.
    static std::set<int> rowsShown(const ProbeTableLayer* layer) {
        std::set<int> rows;
        for (const ProbeCell* cell : layer->made) {
            rows.insert(cell->updates.begin(), cell->updates.end());
        }
        return rows;
    }

    // Declared before the engine, so it is capturing before show() makes one and is destroyed
    // after it.
    testsupport::LogCapture m_log;
    std::unique_ptr<testsupport::HeadlessEngine> m_engine;
};

TEST_F(TableViewTest, ZeroRowsNeverAskTheBuilder) {
    ProbeTableLayer* layer = show(0);
    EXPECT_TRUE(layer->builds.empty());
    EXPECT_TRUE(layer->table->getCellsInUse().empty());
    EXPECT_EQ(layer->table->getContentSize().height, 0.0f);
    // Within the table's frame, where row 0 would lie (y 360 to 440) if there were one.
    m_engine->tap({160.0f, 400.0f});
    EXPECT_EQ(m_log.countContaining({"cell touched at index"}), 0u);
}

TEST_F(TableViewTest, EveryRowHasTheCellSizeAndTenRowsOfEightyMakeEightHundred) {
    ProbeTableLayer* layer = show(10);
    EXPECT_EQ(layer->contentSizeBeforeLoad.height, 800.0f) << "computed by the factory";
    EXPECT_EQ(layer->table->getContentSize().height, 800.0f);
    EXPECT_EQ(layer->table->getNumberOfRows(), 10);
    EXPECT_EQ(layer->table->getTableViewBuilder(), layer);
    ASSERT_FALSE(layer->made.empty());
    for (const ProbeCell* cell : layer->made) {
        EXPECT_EQ(cell->getContentSize(), kCellSize);
    }

    // A new row count takes effect at the next reload.
    layer->table->setNumberOfRows(3);
    EXPECT_EQ(layer->table->getContentSize().height, 800.0f);
    layer->table->reloadData();
    EXPECT_EQ(layer->table->getContentSize().height, 240.0f);
}

TEST_F(TableViewTest, RowZeroIsAtTheTopAndTheRowsGoDown) {
    ProbeTableLayer* layer = show(10);
    EXPECT_EQ(layer->table->getPosition(), kTablePosition);
    EXPECT_EQ(layer->table->getAnchorPoint(), engine::Vec2::ZERO);
    // The view fits 400 / 80 = 5 rows, with top edges at 440, 360, 280, 200 and 120. Row 7 would
    // have its top at 440 - 560 = -120, well below the table's lower edge at 40.
    for (ssize_t row = 0; row < 5; ++row) {
        SCOPED_TRACE(row);
        ProbeCell* cell = layer->cellShowing(row);
        ASSERT_NE(cell, nullptr);
        const engine::Vec2 top = cell->convertToWorldSpace({0.0f, kCellSize.height});
        EXPECT_FLOAT_EQ(top.y, kTableTop - kCellSize.height * static_cast<float>(row));
        EXPECT_FLOAT_EQ(top.x, kTablePosition.x);
        ASSERT_FALSE(cell->updates.empty());
        EXPECT_EQ(cell->updates.back(), row);
    }
    EXPECT_EQ(layer->cellShowing(7), nullptr) << "rows out of view have no cell";
}

TEST_F(TableViewTest, ScrollingALongListReusesCellsAndUpdatesEveryRowShown) {
    constexpr int kRows = 300;
    ProbeTableLayer* layer = show(kRows);
    const size_t builtAtFirst = layer->builds.size();
    EXPECT_GE(builtAtFirst, 5u);
    EXPECT_LE(builtAtFirst, 6u) << "only the rows in view are built";

    // From the top of the list to its end, 40 points at a time.
    gameview::ext::TableView* table = layer->table;
    const float top = table->getContentOffset().y;
    // Here 400 - 80 x 300 = -23600. The offset places the content's lower edge, so the list starts
    // at its most negative value and shows its last row at 0.
    EXPECT_FLOAT_EQ(top, kViewSize.height - kCellSize.height * kRows);
    // Steps of half a row cannot jump over one. A step longer than the view could, and the skipped
    // rows would be missing from the records.
    for (float y = top; y <= 0.0f; y += 40.0f) {
        table->setContentOffset({0.0f, y});
    }
    table->setContentOffset({0.0f, 0.0f});

    EXPECT_LE(layer->builds.size(), builtAtFirst + 2) << "cells come back from the reuse queue";
    const std::set<int> shown = rowsShown(layer);
    EXPECT_EQ(shown.size(), static_cast<size_t>(kRows));
    EXPECT_EQ(*shown.begin(), 0);
    EXPECT_EQ(*shown.rbegin(), kRows - 1);
    int recycled = 0;
    for (const ProbeCell* cell : layer->made) {
        recycled += cell->recycled;
    }
    // All rows but those near the end of the list must have given up their cell; the 7 leaves room
    // for the 5 in view and a row or two at the edges.
    EXPECT_GE(recycled, kRows - 7);
    // The log and the cells must agree: one line for each recycling that a cell was told about.
    EXPECT_EQ(m_log.countContaining({"cell will recycle at index: "}),
              static_cast<size_t>(recycled));
    ASSERT_NE(layer->cellShowing(kRows - 1), nullptr);
}

TEST_F(TableViewTest, ADragScrollsTheRowsThroughReusedCells) {
    ProbeTableLayer* layer = show(100);
    const size_t builtAtFirst = layer->builds.size();
    m_engine->touchBegan({160.0f, 100.0f});
    m_engine->step();
    // Ten moves of 30 points push the content up by 300, or 3.75 rows: row 0 leaves at the top,
    // and rows up to 8 come in at the bottom, beyond those in view at first.
    for (int i = 1; i <= 10; ++i) {
        m_engine->touchMoved({160.0f, 100.0f + 30.0f * i});
        m_engine->step();
    }
    m_engine->touchEnded({160.0f, 400.0f});
    m_engine->step(120);
    EXPECT_EQ(layer->cellShowing(0), nullptr) << "row 0 scrolled out of the top";
    EXPECT_GT(*rowsShown(layer).rbegin(), 6);
    EXPECT_LE(layer->builds.size(), builtAtFirst + 2);
    EXPECT_EQ(m_log.countContaining({"cell touched at index"}), 0u) << "a drag is no tap";
}

TEST_F(TableViewTest, ATapOnRowThreeReachesThatCell) {
    ProbeTableLayer* layer = show(10);
    ProbeCell* rowThree = layer->cellShowing(3);
    ASSERT_NE(rowThree, nullptr);

    // Row 3 spans y 120 to 200.
    m_engine->tap({kTablePosition.x + 150.0f, kTableTop - 3.5f * kCellSize.height});
    m_engine->step();

    // The tap was at y = 440 - 3.5 x 80 = 160, the middle of row 3.
    EXPECT_EQ(m_log.countContaining({"cell touched at index: 3"}), 1u);
    // The text without a number matches any row, so a single hit means that no other row was
    // reported.
    EXPECT_EQ(m_log.countContaining({"cell touched at index: "}), 1u);
    EXPECT_EQ(m_log.countContaining({"cell highlight at index: 3"}), 1u);
    EXPECT_EQ(m_log.countContaining({"cell unhighlight at index: 3"}), 1u);
    EXPECT_EQ(rowThree->touched, 1);
    EXPECT_EQ(rowThree->highlighted, 1);
    EXPECT_EQ(rowThree->unhighlighted, 1);
    for (const ProbeCell* cell : layer->made) {
        if (cell != rowThree) {
            EXPECT_EQ(cell->touched + cell->highlighted, 0);
        }
    }
}

}  // namespace
