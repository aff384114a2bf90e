#pragma once

/// The value kind of a column. There is no kind 4: any number other than 1, 2, 3 and 5
/// stands for "no kind", whose SQL type text is "NULL" and which carries no value.
/// The underlying type is fixed so that such numbers are valid values of the enumeration;
/// in variable argument lists a kind travels as a plain int.
enum SqlType : int {
    SqlTypeText = 1,
    SqlTypeInteger = 2,
    SqlTypeReal = 3,
    SqlTypeBoolean = 5,
};
