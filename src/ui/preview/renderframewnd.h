// CRenderFrameWnd: the top-level window of one photo-realistic picture. The picture arrives in
// blocks (CRenderView); the title tells how far it is ("N% Completed": the share of the picture's
// pixels written, or the renderer's own progress when that is further) and, once finished, names
// the part ("<part>-Photorealistic Preview"). The tool bar saves the finished picture as a JPEG
// file and closes the window; closing it while the picture is under way also stops the
// renderer (whoever owns the renderer listens to Closed). A save replaces the file atomically:
// a save that fails leaves the file that was there as it was.
//
// User-interface thread only. The window deletes itself when closed.
#pragma once

#include "ui/preview/renderview.h"

#include <QMainWindow>
#include <QString>

class QAction;

class CRenderFrameWnd final : public QMainWindow
{
    Q_OBJECT

  public:
    explicit CRenderFrameWnd(QWidget* parent = nullptr);

    // The part's name, for the finished title.
    void SetBaseTitle(const QString& name) { m_baseTitle = name; }
    // Sizes the window's picture area to width × height, opens the picture and shows the
    // window at "0% Completed". False when the view refused the picture.
    bool OpenImage(int width, int height, int channels);
    // False when the view refused the block.
    bool WriteData(const CRenderView::CBlock& block);
    // The renderer's progress, 0 to 100, before its pixels arrive.
    void SetRenderProgress(int percent);
    void FinishImage();

    // Asks for a file name and saves the finished picture there as JPEG; false when there is
    // nothing to save, the user cancelled, or the file could not be written (said in a message).
    bool SavePicture();
    // Saves the finished picture to path as JPEG; false when not finished or not written.
    [[nodiscard]] bool SavePictureTo(const QString& path) const;

    [[nodiscard]] CRenderView* GetView() const { return m_view; }
    [[nodiscard]] QAction* GetSaveAction() const { return m_save; }

  signals:
    // The window is going away (closed by the user, the Stop command or itself).
    void Closed();

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void UpdateActions();
    void UpdateProgressTitle();

    CRenderView* m_view = nullptr;
    QAction* m_save = nullptr;
    QAction* m_stop = nullptr;
    QString m_baseTitle;
    long long m_pixelCount = 0;
    int m_renderPercent = 0;
    int m_width = 1;
    int m_height = 1;
};
