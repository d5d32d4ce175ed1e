#include "ui/taskdialog/taskdialogconfig.h"

#include <algorithm>

namespace TASK_DIALOG {

namespace {

constexpr std::string_view kLinkEnd = "</A>";
constexpr std::string_view kLinkStart = "<A HREF=";

// An HREF's value without the quotes around it.
std::string_view Unquote(std::string_view value)
{
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

}  // namespace

std::string ParseHyperlinks(std::string_view text)
{
    std::string shown;
    for (const CHyperlinkRun& run : SplitHyperlinks(text))
        shown += run.text;
    return shown;
}

std::vector<CHyperlinkRun> SplitHyperlinks(std::string_view text)
{
    // Every "</A>" goes first; a link's text ends where one stood (or at the next link).
    std::string shown;
    std::vector<std::size_t> linkEnds;
    shown.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = text.find(kLinkEnd, at);
        shown.append(text.substr(at, end == std::string_view::npos ? end : end - at));
        if (end == std::string_view::npos) break;
        linkEnds.push_back(shown.size());
        at = end + kLinkEnd.size();
    }

    std::vector<CHyperlinkRun> runs;
    const auto add = [&runs](std::string_view piece, std::string_view target) {
        if (piece.empty()) return;
        if (target.empty() && !runs.empty() && runs.back().target.empty())
            runs.back().text += piece;
        else
            runs.push_back({std::string(piece), std::string(target)});
    };
    const std::string_view rest(shown);
    for (std::size_t at = 0; at < rest.size();) {
        const std::size_t start = rest.find(kLinkStart, at);
        const std::size_t close =
            start == std::string_view::npos ? start : rest.find('>', start + kLinkStart.size());
        if (close == std::string_view::npos) {
            add(rest.substr(at), {});
            break;
        }
        add(rest.substr(at, start - at), {});
        const std::size_t linkText = close + 1;
        std::size_t linkTextEnd = std::min(rest.find(kLinkStart, linkText), rest.size());
        if (const auto end = std::lower_bound(linkEnds.begin(), linkEnds.end(), linkText);
            end != linkEnds.end())
            linkTextEnd = std::min(linkTextEnd, *end);
        const std::string_view href =
            rest.substr(start + kLinkStart.size(), close - start - kLinkStart.size());
        add(rest.substr(linkText, linkTextEnd - linkText), Unquote(href));
        at = linkTextEnd;
    }
    return runs;
}

}  // namespace TASK_DIALOG
