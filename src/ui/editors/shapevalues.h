// The values a shape editor exchanges between its cut, its ribbon controls and its options
// dialog: one number per value of any shape kind, each kind using its own few (the others stay
// 0). Lengths in the part's unit, angles in radians, counts and options as whole numbers (0 or 1
// for an option, the end shape's code for an end).
#pragma once

#include <array>
#include <cstddef>

enum class EShapeValue : std::size_t
{
    CentreX,
    CentreY,
    Width,
    Height,
    Radius,
    Rotation,
    CornerRadius,
    Sides,
    Lines,
    Vertical,
    Symmetric,
    LeftEnd,
    LeftInvert,
    RightEnd,
    RightInvert,
    // The options dialog's choice for a round shape's size: 1 radius, 0 diameter.
    SizeIsRadius,
    Count,
};

// Where a shape editor's values are entered: its ribbon boxes or its options dialog, each
// remembering its own.
enum class EShapeEntry
{
    Ribbon,
    OptionsDialog,
};

class CShapeValues
{
  public:
    [[nodiscard]] constexpr double& operator[](EShapeValue value)
    {
        return m_values[static_cast<std::size_t>(value)];
    }
    [[nodiscard]] constexpr double operator[](EShapeValue value) const
    {
        return m_values[static_cast<std::size_t>(value)];
    }
    bool operator==(const CShapeValues&) const = default;

  private:
    std::array<double, static_cast<std::size_t>(EShapeValue::Count)> m_values{};
};
