#pragma once

#include "sql/BlockPool.h"

#include <cstddef>
#include <string>
#include <utility>

/// One value of a table. A cell has no kind of its own: it carries one slot for each kind,
/// and the column it belongs to decides which slot counts. The row that lists a cell owns it.
///
/// None of the mapping classes (cells, columns, rows, tables) touches a database, a file or
/// the log; every public operation is virtual so that a subclass can replace it.
class SqlCell {
public:
    /// A cell with every slot at its default: empty text, 0, 0.0 and false.
    SqlCell() = default;
    /// A cell whose text slot holds `textValue`; the other slots keep their defaults.
    SqlCell(const std::string& textValue);
    /// A cell whose text slot holds `textValue`. Without it a string literal would pick
    /// the bool constructor and the cell would silently hold true instead of the text.
    SqlCell(const char* textValue);
    /// A cell whose integer slot holds `integerValue`.
    SqlCell(int integerValue);
    /// A cell whose real slot holds `realValue`.
    SqlCell(float realValue);
    /// A cell whose boolean slot holds `booleanValue`.
    SqlCell(bool booleanValue);

    /// A new heap cell with this cell's four values; the caller owns it.
    virtual SqlCell* clone();
    /// Debugging text: "cell: text(...), int(...), real(...), bool(...)".
    virtual std::string toString();
    /// A copy of the text slot.
    virtual std::string getTextValue();
    /// Sets the text slot.
    virtual void setTextValue(std::string textValue);
    /// The integer slot.
    virtual int getIntegerValue();
    /// Sets the integer slot.
    virtual void setIntegerValue(int integerValue);
    /// The boolean slot.
    virtual bool getBooleanValue();
    /// Sets the boolean slot.
    virtual void setBooleanValue(bool booleanValue);
    /// The real slot (32-bit float).
    virtual float getRealValue();
    /// Sets the real slot.
    virtual void setRealValue(float realValue);

    virtual ~SqlCell();

    /// Cells are made and freed by the hundred thousand when a table is read: they come
    /// from a block pool rather than from the heap (objects of a subclass of another size do not).
    static void* operator new(std::size_t size);
    static void operator delete(void* memory, std::size_t size) noexcept;

private:
    std::string m_textValue;
    int m_integerValue = 0;
    bool m_booleanValue = false;
    float m_realValue = 0.0f;
};

// The setters are inline so that a reader filling the cell it has just made (fetchData calls
// them by their qualified names) writes the value in place.
inline void SqlCell::setTextValue(std::string textValue) {
    m_textValue = std::move(textValue);
}

inline void SqlCell::setIntegerValue(int integerValue) {
    m_integerValue = integerValue;
}

inline void SqlCell::setBooleanValue(bool booleanValue) {
    m_booleanValue = booleanValue;
}

inline void SqlCell::setRealValue(float realValue) {
    m_realValue = realValue;
}

// Inline, so that making a cell in a loop takes a block from the thread's runs in place.
inline void* SqlCell::operator new(std::size_t size) {
    return sql::allocatePooled<SqlCell>(size);
}

inline void SqlCell::operator delete(void* memory, std::size_t size) noexcept {
    sql::deallocatePooled<SqlCell>(memory, size);
}
