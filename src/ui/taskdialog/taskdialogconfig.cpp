#include "ui/taskdialog/taskdialogconfig.h"

namespace TASK_DIALOG {

std::string ParseHyperlinks(std::string_view text)
{
    constexpr std::string_view kLinkEnd = "</A>";
    constexpr std::string_view kLinkStart = "<A HREF=";

    std::string shown;
    shown.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = text.find(kLinkEnd, at);
        shown.append(text.substr(at, end == std::string_view::npos ? end : end - at));
        if (end == std::string_view::npos) break;
        at = end + kLinkEnd.size();
    }

    for (std::size_t start = shown.find(kLinkStart); start != std::string::npos;
         start = shown.find(kLinkStart, start)) {
        const std::size_t close = shown.find('>', start + kLinkStart.size());
        if (close == std::string::npos) break;
        shown.erase(start, close + 1 - start);
    }
    return shown;
}

}  // namespace TASK_DIALOG
