#pragma once
// The vehicle brand the user chose, by its brand number: 0 Lustrem, 1 Zol,
// 2 Pravenu; any other number means no brand (the user interface uses 3).
//
// Two numberings exist side by side and must not be mixed:
//   brand number      Lustrem 0  Zol 1  Pravenu 2  none 3 (or any other)
//   brand-code index  Lustrem 2  Zol 1  Pravenu 0  none 3  (server requests,
//                     the per-brand values of ApplicationContext)
//   brand code        "LM"       "ZO"   "PV"       "NA"
//   settings section  2          3      4          0 ("common")
#include <string>

class Brand {
public:
    enum : int { Lustrem = 0, Zol = 1, Pravenu = 2, None = 3 };

    explicit Brand(int number = None)
        : mNumber(number)
    {
    }

    // 0, 1 or 2 unchanged; -1 for no brand.
    int toIndex() const;
    // "LM", "ZO", "PV", or "NA" for no brand.
    std::string toCode() const;
    // The brand-code index: Lustrem 2, Zol 1, Pravenu 0, none 3.
    int toCodeIndex() const;
    // The settings-file section: Lustrem 2, Zol 3, Pravenu 4, none 0.
    int toIniSection() const;
    int toInt() const { return mNumber; }

    bool operator==(const Brand& other) const { return mNumber == other.mNumber; }
    bool operator!=(const Brand& other) const { return mNumber != other.mNumber; }

private:
    int mNumber;
};
