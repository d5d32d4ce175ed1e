// What a task dialog shows and how it answers: the configuration the caller fills (texts, icons,
// buttons, radio buttons, verification box, expandable details, footer and flags) and the
// identifiers of the buttons that close it.
//
// Texts are UTF-8 and shown as plain text, never as markup: a '<' in a cut name stays a '<'.
// Buttons are identified by int ids; the common buttons answer the ids below, custom buttons the
// ids the caller gives them (100 and up by convention). The flag values are the published ones,
// so callers can combine them as numbers.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace TASK_DIALOG {

// Behaviour flags (combine with |).
enum EFlag : unsigned
{
    EnableHyperlinks = 0x0001,         // links in content, details and footer can be clicked
    AllowCancellation = 0x0008,        // Escape and the close box answer IDCANCEL
    UseCommandLinks = 0x0010,          // custom buttons become command links in the main area
    ExpandFooterArea = 0x0040,         // the details show below the footer, not below the content
    ExpandedByDefault = 0x0080,        // the details start shown
    VerificationFlagChecked = 0x0100,  // the verification box starts ticked
    ShowProgressBar = 0x0200,          // a progress bar below the content
    ShowMarqueeProgressBar = 0x0400,   // the same, running as a marquee
    CallbackTimer = 0x0800,            // the owner hears OnTimer every 200 milliseconds
    NoDefaultRadioButton = 0x4000,     // no radio button starts checked
};

// The common buttons (combine with |); they appear in the order OK, Yes, No, Retry, Cancel, Close.
enum ECommonButton : unsigned
{
    OkButton = 0x01,
    YesButton = 0x02,
    NoButton = 0x04,
    CancelButton = 0x08,
    RetryButton = 0x10,
    CloseButton = 0x20,
};

// The ids the common buttons answer; IDCANCEL also stands for Escape and the close box.
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDRETRY = 4;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;
inline constexpr int IDCLOSE = 8;

enum class EIcon
{
    None,
    Warning,
    Error,
    Information,
    Shield,
};

// The texts the owner may replace while the dialog runs.
enum class EElement
{
    Content,
    ExpandedInformation,
    Footer,
    MainInstruction,
};

// The icons the owner may replace while the dialog runs.
enum class EIconElement
{
    Main,
    Footer,
};

// How the progress bar shows its position: normal, stopped by an error (red) or paused (yellow).
enum class EProgressState
{
    Normal = 1,
    Error = 2,
    Paused = 3,
};

// A custom button or radio button: its id and its text. A command link's text may hold a line
// break: the part before it is the link's title, the rest its explanation.
struct CTaskDialogButton
{
    int id = 0;
    std::string text;
};

struct CTaskDialogConfig
{
    // Empty: the program file's name.
    std::string windowTitle;
    std::string mainInstruction;
    std::string content;
    std::string verificationText;
    std::string expandedInformation;
    // The expando button's labels; empty gives "Hide &details <<" and "See &details >>".
    std::string expandedControlText;
    std::string collapsedControlText;
    std::string footer;
    EIcon mainIcon = EIcon::None;
    EIcon footerIcon = EIcon::None;
    unsigned commonButtons = 0;
    std::vector<CTaskDialogButton> buttons;
    std::vector<CTaskDialogButton> radioButtons;
    // 0: the first push button (the first command link, else the first button of the row).
    int defaultButton = 0;
    // 0: the first radio button.
    int defaultRadioButton = 0;
    unsigned flags = 0;
};

// The text of a link-marked text as shown: every "</A>" is dropped, and every "<A HREF=...>"
// tag up to its '>' (markers in upper case only); a "<A HREF=" without a later '>' ends the
// stripping and the rest stays as it is.
[[nodiscard]] std::string ParseHyperlinks(std::string_view text);

// A run of a link-marked text: plain text (no target) or the text of a link and its target, the
// HREF's value without its quotes. The texts of the runs, in order, are ParseHyperlinks' text.
struct CHyperlinkRun
{
    std::string text;
    std::string target;
};
[[nodiscard]] std::vector<CHyperlinkRun> SplitHyperlinks(std::string_view text);

}  // namespace TASK_DIALOG
