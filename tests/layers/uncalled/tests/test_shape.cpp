/*
 * Exits with 0 when CountForTests gives 1, through a derived object.
 */
#include "shapes/shape.h"

int main()
{
    CSquare square;
    return square.CountForTests() == 1 ? 0 : 1;
}
