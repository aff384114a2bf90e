#pragma once

#include "sql/SqlCell.h"
#include "sql/SqlObject.h"
#include "sql/SqlRow.h"

#include <memory>
#include <string>

namespace sqltest {

/// The table the SQL tests share: item(id INT, name TEXT), keyed on id.
inline std::unique_ptr<SqlObject> makeItemTable() {
    auto table = std::make_unique<SqlObject>("item");
    table->setColumnNames("id", "name", nullptr);
    table->setColumnTypes(SqlTypeInteger, SqlTypeText, -1);
    table->setIdFieldIndexes(0, -1);
    return table;
}

/// A new row of that table; the caller (or the table it is added to) owns it.
inline SqlRow* itemRow(int id, const std::string& name) {
    return new SqlRow(new SqlCell(id), new SqlCell(name), nullptr);
}

}  // namespace sqltest
