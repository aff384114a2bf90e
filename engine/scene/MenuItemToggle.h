#pragma once

#include "engine/scene/MenuItem.h"

#include <vector>

namespace engine {

/// An item that shows one of its sub-items at a time. Activating it first moves to the
/// next sub-item (wrapping round), then calls its call-back with itself as sender, so the
/// call-back reads the index just chosen. Sub-items' own call-backs are not called.
class MenuItemToggle : public MenuItem {
public:
    /// A toggle over the null-terminated list of sub-items, at index 0.
    static MenuItemToggle* createWithCallback(const MenuCallback& callback, MenuItem* item, ...);
    static MenuItemToggle* createWithCallback(const MenuCallback& callback,
                                              const std::vector<MenuItem*>& items);
    /// A toggle of one sub-item and no call-back (add more with addSubItem).
    static MenuItemToggle* create(MenuItem* item);

    bool initWithCallback(const MenuCallback& callback, const std::vector<MenuItem*>& items);

    ~MenuItemToggle() override;

    void addSubItem(MenuItem* item);
    const std::vector<MenuItem*>& getSubItems() const { return m_subItems; }

    /// Shows sub-item `index` (ignored when out of range).
    void setSelectedIndex(unsigned int index);
    unsigned int getSelectedIndex() const { return m_selectedIndex; }
    /// The sub-item shown, or null when there is none.
    MenuItem* getSelectedItem() const;

    void activate() override;
    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

protected:
    MenuItemToggle() = default;

private:
    std::vector<MenuItem*> m_subItems;
    unsigned int m_selectedIndex = 0;
    bool m_hasShown = false;
};

}  // namespace engine
