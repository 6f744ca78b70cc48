/*
 * Maps the one stored brand number onto the other numberings, with a fallback for numbers outside
 * 0 to 2.
 */
#include "foundation/Brand.h"

int Brand::toIndex() const
{
    // Relies on Lustrem being the lowest number and Pravenu the highest.
    return (mNumber >= Lustrem && mNumber <= Pravenu) ? mNumber : -1;
}

std::string Brand::toCode() const
{
    switch (mNumber) {
    case Lustrem: return "LM";
    case Zol: return "ZO";
    case Pravenu: return "PV";
    default: return "NA";
    }
}

int Brand::toCodeIndex() const
{
    switch (mNumber) {
    case Lustrem: return 2;
    case Zol: return 1;
    case Pravenu: return 0;
    default: return 3;
    }
}

int Brand::toIniSection() const
{
    switch (mNumber) {
    case Lustrem: return 2;
    case Zol: return 3;
    case Pravenu: return 4;
    default: return 0;
    }
}
