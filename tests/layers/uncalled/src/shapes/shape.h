// A small tree for the self-check of the uncalled-function scan: each function says whether the
// scan must name it.
#pragma once

#include <string>
#include <vector>

class CShape
{
  public:
    virtual ~CShape() = default;

    // Called through the base: kept, and so are its overrides.
    [[nodiscard]] virtual double Area() const = 0;
    // Called only after "&&" and "->": kept.
    [[nodiscard]] bool IsEmpty() const;
    [[nodiscard]] bool HasCorners() const;
    // Named only in a string (a slot called by name): kept.
    void OnResized();
    // Its address is taken: kept.
    void Redraw();
    // Called only by a test: kept.
    [[nodiscard]] int CountForTests() const;
    // Declared and defined, and named in a comment, but never called: named by the scan.
    // Forgotten() is not a call.
    void Forgotten();
    // Returns a template and is never called: named.
    [[nodiscard]] std::vector<std::vector<int>> NestedLists() const;
    // Never called, but on the list of names kept although uncalled: not named.
    void KeptOnPurpose();
};

// A free function that nothing calls: named.
std::string DescribeNothing(const CShape& shape);

class CSquare : public CShape
{
  public:
    [[nodiscard]] double Area() const override { return m_side * m_side; }
    // A function of a derived class that nothing calls: named.
    [[nodiscard]] bool Unrelated() const;

  private:
    double m_side = 1;
};
