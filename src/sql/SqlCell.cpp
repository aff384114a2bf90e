#include "sql/SqlCell.h"

#include "engine/base/Format.h"

SqlCell::SqlCell(const std::string& textValue) : m_textValue(textValue) {}

SqlCell::SqlCell(const char* textValue) : m_textValue(textValue ? textValue : "") {}

SqlCell::SqlCell(int integerValue) : m_integerValue(integerValue) {}

SqlCell::SqlCell(float realValue) : m_realValue(realValue) {}

SqlCell::SqlCell(bool booleanValue) : m_booleanValue(booleanValue) {}

SqlCell::~SqlCell() = default;

SqlCell* SqlCell::clone() {
    // Through the virtual interface, so a subclass's own getters and setters take part.
    SqlCell* copy = new SqlCell();
    copy->setTextValue(getTextValue());
    copy->setIntegerValue(getIntegerValue());
    copy->setRealValue(getRealValue());
    copy->setBooleanValue(getBooleanValue());
    return copy;
}

std::string SqlCell::toString() {
    // The text is joined rather than formatted so that every byte of it shows.
    return "cell: text(" + getTextValue() + "), " +
           engine::format("int(%d), real(%f), bool(%d)", getIntegerValue(),
                          static_cast<double>(getRealValue()), getBooleanValue() ? 1 : 0);
}

std::string SqlCell::getTextValue() {
    return m_textValue;
}

int SqlCell::getIntegerValue() {
    return m_integerValue;
}

bool SqlCell::getBooleanValue() {
    return m_booleanValue;
}

float SqlCell::getRealValue() {
    return m_realValue;
}
