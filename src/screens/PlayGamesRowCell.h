#pragma once

#include "screens/PlayGamesPage.h"
#include "screens/TableRowCell.h"

#include <vector>

namespace engine {
class Label;
class Sprite;
}  // namespace engine

/// A row of a Play Games screen: its title on the left, its detail on the right, on a
/// stripe that alternates from row to row and turns gold for the marked row (the newest
/// best). Sizes follow the row's height, so it reads alike on every profile.
class PlayGamesRowCell : public TableRowCell {
public:
    /// A new autoreleased cell of `size` points showing rows of `rows` (not owned: the
    /// screen that holds them outlives its table's cells).
    static PlayGamesRowCell* create(const engine::Size& size,
                                    const std::vector<PlayGamesPage::Row>* rows);

    void updateCell(int& index) override;

    engine::Label* getTitleLabel() const { return m_title; }
    engine::Label* getDetailLabel() const { return m_detail; }
    /// The stripe's colour now.
    engine::Color3B getStripeColor() const;

private:
    PlayGamesRowCell() = default;
    bool build(const engine::Size& size);

    const std::vector<PlayGamesPage::Row>* m_rows = nullptr;
    engine::Sprite* m_stripe = nullptr;
    engine::Label* m_title = nullptr;
    engine::Label* m_detail = nullptr;
};
