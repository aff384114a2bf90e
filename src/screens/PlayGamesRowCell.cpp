/*
 * Draws one table row as a coloured stripe under two outlined labels. The nodes are built once
 * with empty text; updateCell() then fills them from the shared list by index, so a cell can be
 * given another row later without being rebuilt. The list is read through a pointer at each
 * update, so it must outlive the cell.
 */
#include "screens/PlayGamesRowCell.h"

#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "shell/GameParams.h"

namespace {

const engine::Color3B kStripes[] = {{72, 142, 218}, {62, 130, 206}};
const engine::Color3B kMarked(255, 196, 64);
const engine::Color4B kOutline(120, 78, 20, 255);

// Parts of the row's height.
constexpr float kTitlePart = 0.46f;
constexpr float kDetailPart = 0.3f;
constexpr float kInsetPart = 0.3f;
constexpr float kGapPart = 0.06f;

engine::Label* makeLabel(float size) {
    engine::Label* label = engine::Label::createWithTTF("", GameParams::kFontFile, size);
    if (label != nullptr) {
        label->enableOutline(kOutline, 1);
    }
    return label;
}

}  // namespace

PlayGamesRowCell* PlayGamesRowCell::create(const engine::Size& size,
                                           const std::vector<PlayGamesPage::Row>* rows) {
    auto* cell = new PlayGamesRowCell();
    cell->m_rows = rows;
    // build() runs only after init() succeeds. A failed cell is not yet in the autorelease pool,
    // so it is deleted directly.
    if (!cell->init() || !cell->build(size)) {
        delete cell;
        return nullptr;
    }
    cell->autorelease();
    return cell;
}

bool PlayGamesRowCell::build(const engine::Size& size) {
    m_stripe = engine::Sprite::create();
    m_title = makeLabel(size.height * kTitlePart);
    m_detail = makeLabel(size.height * kDetailPart);
    // Checked before anything is added, so updateCell() can use all three nodes without testing
    // them.
    if (m_stripe == nullptr || m_title == nullptr || m_detail == nullptr) {
        return false;
    }
    const float gap = size.height * kGapPart;
    // The stripe is centred, so the gap is split above and below: a row 100 high has a stripe of
    // 94 with 3 free on each side.
    m_stripe->setTextureRect(engine::Rect(0.0f, 0.0f, size.width, size.height - gap));
    m_stripe->setPosition(size.width / 2.0f, size.height / 2.0f);
    addChild(m_stripe);
    const float inset = size.height * kInsetPart;
    m_title->setAnchorPoint(engine::Vec2(0.0f, 0.5f));
    m_title->setPosition(inset, size.height / 2.0f);
    addChild(m_title, 1);
    // Anchored at its right edge, the detail grows leftwards as its text lengthens, keeping the
    // inset.
    m_detail->setAnchorPoint(engine::Vec2(1.0f, 0.5f));
    m_detail->setPosition(size.width - inset, size.height / 2.0f);
    addChild(m_detail, 1);
    return true;
}

void PlayGamesRowCell::updateCell(int& index) {
    // An index outside the list, or no list, gives a blank row, which also clears the text of the
    // row shown before.
    const bool known = m_rows != nullptr && index >= 0 && index < static_cast<int>(m_rows->size());
    const PlayGamesPage::Row row =
        known ? (*m_rows)[static_cast<size_t>(index)] : PlayGamesPage::Row{};
    m_title->setString(row.title);
    m_detail->setString(row.detail);
    // Comparing the remainder with 0 keeps the stripe index at 0 or 1 even for a negative row: -1
    // % 2 is -1, which picks 1.
    m_stripe->setColor(row.marked ? kMarked : kStripes[index % 2 == 0 ? 0 : 1]);
}

engine::Color3B PlayGamesRowCell::getStripeColor() const {
    return m_stripe->getColor();
}
