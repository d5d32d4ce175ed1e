// CProgramWindow: the program's window as its start builds it, for the benchmarks that measure
// what a user meets in it: the application reading its libraries (copied from the defaults into
// a data folder of its own, as on a first start), the document template, the main window made,
// filled from the empty document and shown, over settings of its own, and the events that
// leaves processed. The folder must outlive the window.
#pragma once

#include "support/tempfolder.h"
#include "ui/app/mirvexapp.h"
#include "ui/mainframe/doctemplatewpart.h"
#include "ui/mainframe/mainframe.h"
#include "ui/mainframe/recentfilelist.h"

#include <QApplication>
#include <QSettings>
#include <QString>
#include <QWindow>

#include <filesystem>
#include <optional>
#include <vector>

class CProgramWindow
{
  public:
    explicit CProgramWindow(const CTempFolder& folder)
        : m_settings(QString::fromStdString((folder / "settings.ini").string()),
                     QSettings::IniFormat),
          m_application({folder / "data", DefaultsFolder()}, m_settings),
          m_recentFiles(m_settings),
          m_docTemplate(m_application.GetDocument(), m_recentFiles),
          m_problems(m_application.LoadLibraries()),
          m_frame(m_application, m_docTemplate, m_recentFiles)
    {
        m_application.SetDialogParent(&m_frame);
        m_docTemplate.OpenDocumentFile(std::nullopt);
        m_frame.UpdateFromDocument();
        m_frame.show();
        WaitForEvents();
    }

    [[nodiscard]] CMainFrame& Frame() { return m_frame; }
    [[nodiscard]] CMirvexDoc& Document() { return m_application.GetDocument(); }
    [[nodiscard]] bool IsShown() const
    {
        return m_frame.windowHandle() != nullptr && m_frame.windowHandle()->isExposed();
    }

    // Processes the events that are waiting, those they post included.
    static void WaitForEvents()
    {
        QApplication::sendPostedEvents();
        QApplication::processEvents();
    }

  private:
    static std::filesystem::path DefaultsFolder()
    {
        return std::filesystem::path(MIRVEX_RESOURCE_DIR) / "defaults";
    }

    QSettings m_settings;
    CMirvexApp m_application;
    CRecentFileList m_recentFiles;
    CDocTemplateWPart m_docTemplate;
    std::vector<CResultWMessages> m_problems;
    CMainFrame m_frame;
};
