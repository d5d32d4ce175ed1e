#include "ui/base/commandids.h"

// Names and other numbers keep the rule.
int Named()
{
    return RIBBON_COMMAND::kOpen;
}
int Others()
{
    // 32768 is no command; 327710, 0x32771, 32771.5 and 2756 are other tokens or no command.
    return 32768 + 327710 + 0x32771 + static_cast<int>(32771.5) + 2756 + 33000u;
}

// A command by number breaks the rule, in code and in a comment (32772) alike.
int Bare(int id)
{
    switch (id) {
    case 32771u:
        return 1;
    }
    return id == 32771 ? 2 : 0;
}
